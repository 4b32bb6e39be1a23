// Album art: finding an album's cover beside its music, taking the picture embedded in a song's tags
// when there is none (and keeping it beside the music as "folder.jpg", so that it is found directly
// next time), and filling an album record's title, artist and thumbnail.
//
// The album art worker and the main thread fill the same table. A record is filled in a working copy
// and published under one lock, with `artCached` stored last: a record whose `artCached` reads
// non-zero is complete and nobody writes it again until the table is rebuilt.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "library/LibraryState.h"
#include "library/TagInfo.h"
#include "library/TagReader.h"
#include "platform/DeviceFileSystem.h"
#include "pixels/Picture.h"

namespace mivo {

// Each thread that extracts embedded pictures has a file of its own in the program folder. They
// hold JPEG or PNG bytes whatever their extension.
inline constexpr std::u16string_view kNowPlayingPictureFile = u"mivo.bmp";
inline constexpr std::u16string_view kAlbumFlowPictureFile = u"mivoaf.bmp";
inline constexpr std::u16string_view kAlbumArtWorkerPictureFile = u"mivoafbg.bmp";
inline constexpr std::u16string_view kListDrawPictureFile = u"mivold.bmp";

inline constexpr std::u16string_view kFolderPictureName = u"folder.jpg";

// What `artCached` says about an album record.
inline constexpr uint8_t kArtNotCached = 0;
inline constexpr uint8_t kArtCachedByWorker = 1;
inline constexpr uint8_t kArtCachedNow = 2;

// "programFolder\name".
std::u16string TemporaryPicturePath(std::u16string_view programFolder, std::u16string_view name);
// "folder\name", or "\name" for the device root.
std::u16string PathInFolder(std::u16string_view folder, std::u16string_view name);

// Looks in the folder for "folder.jpg", "cover.jpg", "folder.jpeg", then the first
// "AlbumArt_*_Large.jpg" and the first "AlbumArt_*_Small.jpg", names in any case. True with the
// picture's path in `picture`; false with `temporaryFile` in it.
bool FindAlbumArt(const platform::DeviceFileSystem& files, std::u16string_view folder, std::u16string& picture,
                  std::u16string_view temporaryFile);

// The first music file the folder's enumeration gives (unsorted); empty when it has none.
std::u16string FirstMusicFileOf(const platform::DeviceFileSystem& files, std::u16string_view folder);

// Title (the tag album, at most 254 characters) and artist of the song; with a temporary file, the
// embedded picture is extracted into it (the old file deleted first). Logs "GetAFInfo: %s" or
// "GetAFNPInfo: %s". False when the song has no tags; the texts are then empty.
bool GetAFInfo(TagReader& tags, std::u16string_view song, Album& album, platform::DeviceFileSystem& files,
               std::u16string_view temporaryFile, bool rawPicture);
bool GetAFNPInfo(TagReader& tags, std::u16string_view song, Album& album);

// The playing song's tags for Now Playing, the embedded picture extracted when `picturePath` is not
// empty. Logs "GetMInfo: %s". False when the song cannot be opened or has no tags.
bool GetMInfo(TagReader& tags, std::u16string_view song, TagInfo& info, bool rawPicture,
              std::u16string_view picturePath);

// Texts for an album folder without "mivo1.tag", written to it: the first music file's tag album
// (the folder's name when there is none) and artist; the embedded picture is extracted into the
// temporary file when `pictureFound` is false.
void WriteAlbumTextsFromFirstSong(platform::DeviceFileSystem& files, TagReader& tags, Album& album,
                                  bool pictureFound, std::u16string_view temporaryFile, bool rawPicture);

// Keeps an extracted picture beside the music as "folder.jpg". An existing "folder.jpg" (in any
// case) is never replaced, and the new one appears whole or not at all.
bool SaveFolderPicture(platform::DeviceFileSystem& files, std::u16string_view picture, std::u16string_view folder);

// What filling one album needs; each thread brings its own reader, decoder and temporary file.
struct AlbumArtContext {
  platform::DeviceFileSystem& files;
  TagReader& tags;
  PictureContext& pictures;
  std::u16string temporaryFile;
  // The lock under which records are published; shared by every thread that fills records.
  std::mutex& records;
  int coverSize = 0;      // the skin's cover size T
  bool textures = false;  // the album flow draws with OpenGL ES textures
  bool rawPicture = true; // "FastAlbumPic"
};

// The worker's step for one album: texts from "mivo1.tag" or the tags (writing "mivo1.tag"), the
// thumbnail from the cover, the default cover when there is none or it cannot be decoded; then
// `artCached` := 1. An album that the main thread filled meanwhile is left alone.
void CacheAlbumArt(AlbumArtContext& context, Album& album, const Album& record0);
// The same on the main thread, without giving way to anyone; `artCached` := 2. Logs "AF Pic: %s".
void CacheAlbumArtNow(AlbumArtContext& context, Album& album, const Album& record0);

// `artCached` as another thread may be writing it.
uint8_t ArtCachedOf(const Album& album);

}  // namespace mivo
