#include "library/LibraryScan.h"

#include <optional>
#include <string>
#include <vector>

#include "app/DebugLog.h"
#include "library/FileTypes.h"
#include "library/PathHelpers.h"
#include "library/SongOrder.h"

namespace mivo {
namespace {

using platform::DeviceFileSystem;
using platform::FindData;

// Opens the enumeration of `folder`, logging its pattern under `logFormat`. A folder whose pattern
// does not fit the path limit gives a closed finder.
DeviceFileSystem::Finder EnumerateFolder(const DeviceFileSystem& files, std::u16string_view folder,
                                         std::u16string_view logFormat) {
  const std::optional<std::u16string> pattern = FolderPattern(folder);
  LogLine(logFormat, pattern ? *pattern : PatternForLog(folder));
  if (!pattern) return {};
  return files.Find(*pattern);
}

void AddPlaylistFile(LibraryState& library, std::u16string_view folder, std::u16string_view name) {
  std::optional<std::u16string> path = ChildPath(folder, name);
  if (!path) return;
  LogLine(u"pf:%s", *path);
  library.PlaylistFiles.push_back(std::move(*path));
}

void CollectRootPlaylists(LibraryState& library, const DeviceFileSystem& files, std::u16string_view root) {
  DeviceFileSystem::Finder finder = EnumerateFolder(files, root, u"Search PF:%s");
  FindData entry;
  while (finder.Next(entry)) {
    if (IsPlaylistFile(entry.name)) AddPlaylistFile(library, root, entry.name);
  }
}

// Appends the album's songs in song order and collects its playlist files; returns the song count.
size_t CollectAlbum(LibraryState& library, const DeviceFileSystem& files, std::u16string_view folder,
                    std::vector<std::u16string>& songs) {
  songs.clear();
  DeviceFileSystem::Finder finder = EnumerateFolder(files, folder, u"search:%s");
  FindData entry;
  while (finder.Next(entry)) {
    if (IsMusicFile(entry.name)) {
      std::optional<std::u16string> song = ChildPath(folder, entry.name);
      if (!song) continue;
      LogLine(u"mf:%s", *song);
      songs.push_back(std::move(*song));
    } else if (IsPlaylistFile(entry.name)) {
      AddPlaylistFile(library, folder, entry.name);
    }
  }
  SortPaths(songs);
  library.LibrarySongs.insert(library.LibrarySongs.end(), std::make_move_iterator(songs.begin()),
                              std::make_move_iterator(songs.end()));
  return songs.size();
}

}  // namespace

size_t SearchLibrary(LibraryState& library, const DeviceFileSystem& files, std::u16string_view root) {
  library.AlbumFolders.clear();
  library.PlaylistFiles.clear();
  CollectRootPlaylists(library, files, root);
  const size_t folderCount = ScanAlbumFolders(library, files, root);
  SortRows(library.AlbumFolders);
  size_t songCount = 0;
  std::vector<std::u16string> songs;
  for (size_t i = 0; i < folderCount; ++i) {
    songCount += CollectAlbum(library, files, library.AlbumFolders[i].text, songs);
  }
  return songCount;
}

size_t ScanAlbumFolders(LibraryState& library, const DeviceFileSystem& files, std::u16string_view folder) {
  DeviceFileSystem::Finder finder = EnumerateFolder(files, folder, u"ds:%s");
  size_t count = 0;
  bool added = false;
  FindData entry;
  while (finder.Next(entry)) {
    // A music file whose path would not fit the limit could never be played: it does not count.
    if (!added && IsMusicFile(entry.name) && ChildPath(folder, entry.name)) {
      library.AlbumFolders.push_back(RowEntry{.text = std::u16string(folder)});
      LogLine(u"sf:%s", folder);
      added = true;
      ++count;
    } else if (entry.IsDirectory() && !entry.IsHidden()) {
      const std::optional<std::u16string> subfolder = ChildPath(folder, entry.name);
      if (!subfolder) continue;
      LogLine(u"s:%s", *subfolder);
      count += ScanAlbumFolders(library, files, *subfolder);
    }
  }
  return count;
}

}  // namespace mivo
