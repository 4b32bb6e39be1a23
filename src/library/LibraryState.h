// The library group of AppState: the folder-based library as it is held in memory. A song is only
// its path; an album is a folder that directly holds music files; an artist is the first folder
// level below the library root and has no record of its own.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "library/LibraryList.h"
#include "pixels/Surface.h"

namespace mivo {

// One row of a row list: album folders, folder-browser rows, the songs of one album.
struct RowEntry {
  std::u16string text;  // a path, a folder name or a song title
  uint8_t tag = 0;      // browser: 1 when the folder has subfolders; album songs: 1-based position
  int32_t value = 0;    // album songs: duration in seconds
};

// One album folder with what the album art worker and the album flow keep about it. Record 0 of the
// table is no album: it holds the default cover that albums without art share.
struct Album {
  std::u16string folderPath;  // at most 259 characters
  std::u16string title;       // tag album title, else the folder name; at most 254 characters
  std::u16string artist;      // at most 254 characters
  int32_t coverLeft = 0;
  uint32_t coverSize = 0;
  uint8_t artCached = 0;  // 1 once title, artist and thumbnail are filled; cleared with every rebuild
  Surface thumbnail;
  Surface largeCover;
  uint8_t largeLoaded = 0;
  float scaleX = 1.0f;  // cover width relative to its longer side
  float scaleY = 1.0f;  // cover height relative to its longer side
};

struct LibraryState {
  std::u16string LibraryRoot;       // the folder the library is built from ("LastFolder")
  std::u16string BrowseFolder;      // the folder whose subfolders the folder browser shows
  std::u16string BrowseFolderHome;  // where opening the folder browser starts

  // Every song, album by album in album order, within an album in song order.
  std::vector<std::u16string> LibrarySongs;
  // Playlist files found in the root and in the album folders.
  std::vector<std::u16string> PlaylistFiles;
  // The album folders in album order (each entry's text is the folder's path).
  std::vector<RowEntry> AlbumFolders;
  // Record i is the i-th album folder; record 0 holds the default cover. Empty: no table.
  std::vector<Album> AlbumTable;

  // The folder browser's rows and caption.
  std::vector<RowEntry> BrowserRows;
  std::u16string BrowserTitle;

  // The user's own playlist, saved as "mivo.m3u" between runs.
  LibraryList OnTheGo;

  size_t SongCount() const { return LibrarySongs.size(); }
  size_t AlbumCount() const { return AlbumFolders.size(); }
  size_t PlaylistCount() const { return PlaylistFiles.size(); }
  // Albums the table holds as records 1..this; 0 without a table.
  size_t TableAlbumCount() const {
    return AlbumTable.empty() ? 0 : std::min(AlbumCount(), AlbumTable.size() - 1);
  }
};

// The folder above `folder`: cut at its last backslash, "\" for a top-level folder.
std::u16string ParentFolderOf(std::u16string_view folder);

}  // namespace mivo
