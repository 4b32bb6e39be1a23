/*
 * Rebuilds the library on the main thread. Each entry point holds a WaitCursor for its whole run,
 * empties LibrarySongs and rescans LibraryRoot through SearchLibrary, then calls AssignAF and the
 * host's view refreshes. RefreshLibrary alone first stops playback, deletes album caches and
 * clears the play list.
 */
#include "library/LibraryRebuild.h"

#include <optional>
#include <string>

#include "library/AlbumTable.h"
#include "library/LibraryScan.h"
#include "library/PathHelpers.h"
#include "library/WaitCursor.h"

namespace mivo {
namespace {

// Works on AlbumFolders as it stands before the rescan, so RefreshLibrary must call it before
// Rescan replaces that list. An album whose child path does not fit gives nullopt and is skipped.
void DeleteAlbumCaches(const LibraryState& library, platform::DeviceFileSystem& files) {
  for (const RowEntry& album : library.AlbumFolders) {
    for (const std::u16string_view name : {u"mivo1.tag", u"mivo2.tag", u"mivo3.tag"}) {
      if (const std::optional<std::u16string> path = ChildPath(album.text, name)) files.Delete(*path);
    }
  }
}

void Rescan(LibraryState& library, const platform::DeviceFileSystem& files) {
  library.LibrarySongs.clear();
  SearchLibrary(library, files, library.LibraryRoot);
}

}  // namespace

void ScanMusicFolders(LibraryState& library, const platform::DeviceFileSystem& files, LibraryHost& host) {
  WaitCursor wait(host);
  Rescan(library, files);
}

void SetLibrary(LibraryState& library, const platform::DeviceFileSystem& files, LibraryHost& host) {
  WaitCursor wait(host);
  library.LibraryRoot = library.BrowseFolder;
  host.ShowSongsList();
  Rescan(library, files);
  host.FillSongsList();
  AssignAF(library, host);
  host.EmptyListViews();
}

void RefreshLibrary(LibraryState& library, platform::DeviceFileSystem& files, LibraryHost& host) {
  WaitCursor wait(host);
  host.FullStop();
  DeleteAlbumCaches(library, files);
  host.ClearPlayList();
  Rescan(library, files);
  // An empty library leaves the songs list view unfilled.
  if (library.SongCount() != 0) host.FillSongsList();
  AssignAF(library, host);
  host.EmptyListViews();
  host.RefillShownList();
}

}  // namespace mivo
