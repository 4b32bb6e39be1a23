// The cache files inside each album folder: "mivo1.tag" (the album's title and artist), "mivo2.tag"
// (its songs' titles and durations) and "mivo3.tag" (its cover thumbnail). Each is written the first
// time the album's data is needed and read on every later need; "Refresh Library" deletes them.
// A file that cannot be written is skipped: the computed data is used all the same.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "library/LibraryState.h"
#include "library/TagReader.h"
#include "platform/DeviceFileSystem.h"
#include "pixels/Surface.h"

namespace mivo {

// "mivo1.tag" holds the title and the artist, each cut to 126 characters. False (and the album
// unchanged) when the file is missing or not whole; callers then read the tags and write it anew.
bool ReadAlbumTexts(Album& album, const platform::DeviceFileSystem& files);
bool WriteAlbumTexts(const Album& album, platform::DeviceFileSystem& files);

// One song row of an album: `row` holds the title, the 1-based position and the duration in seconds.
struct AlbumSongRow {
  std::u16string path;  // the music file the row stands for; empty for a record past the folder's files
  RowEntry row;
};

// Who asks for an album's songs. The album songs list plays what it shows, so it pairs the stored
// records with the folder's files in order and shows no more rows than there are files; the album
// flow's back side and the Now Playing album list show every stored record.
enum class AlbumSongsUse : uint8_t { SongsList, AlbumFlowBack, NowPlayingList };

// The rows from "mivo2.tag", or, when it is missing, from the tags of the folder's music files
// (sorted by path), which are then written to it. The file's count field holds 255 at most; longer
// albums are written whole with the count 255, and the reader then reads to the end of the file.
std::vector<AlbumSongRow> LoadAlbumSongs(const Album& album, AlbumSongsUse use, platform::DeviceFileSystem& files,
                                         TagReader& tags);

// The bytes of "mivo2.tag" and their reading (records cut off by the end are dropped).
std::string EncodeAlbumSongs(const std::vector<RowEntry>& rows);
std::vector<RowEntry> ParseAlbumSongs(std::string_view bytes);
// The bytes of "mivo1.tag"; false when either text is not whole.
std::string EncodeAlbumTexts(std::u16string_view title, std::u16string_view artist);
bool ParseAlbumTexts(std::string_view bytes, std::u16string& title, std::u16string& artist);

// "mivo3.tag" through the raw surface file. False when the file is missing, not whole, or (writing)
// cannot be made.
bool ReadThumbnail(std::u16string_view folderPath, Surface& thumbnail, const platform::DeviceFileSystem& files);
bool WriteThumbnail(std::u16string_view folderPath, const Surface& thumbnail, const platform::DeviceFileSystem& files);

}  // namespace mivo
