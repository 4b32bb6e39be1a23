#include "library/LibraryRebuild.h"

#include <optional>
#include <string>

#include "library/AlbumTable.h"
#include "library/LibraryScan.h"
#include "library/PathHelpers.h"
#include "library/WaitCursor.h"

namespace mivo {
namespace {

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

void ScanMusicFolders(LibraryState& library, const platform::DeviceFileSystem& files) {
  WaitCursor wait(library.hooks);
  Rescan(library, files);
}

void SetLibrary(LibraryState& library, const platform::DeviceFileSystem& files) {
  WaitCursor wait(library.hooks);
  library.LibraryRoot = library.BrowseFolder;
  RunHook(library.hooks.showSongsList);
  Rescan(library, files);
  RunHook(library.hooks.fillSongsList);
  AssignAF(library);
  RunHook(library.hooks.emptyListViews);
}

void RefreshLibrary(LibraryState& library, platform::DeviceFileSystem& files) {
  WaitCursor wait(library.hooks);
  RunHook(library.hooks.fullStop);
  DeleteAlbumCaches(library, files);
  RunHook(library.hooks.clearPlayList);
  Rescan(library, files);
  if (library.SongCount() != 0) RunHook(library.hooks.fillSongsList);
  AssignAF(library);
  RunHook(library.hooks.emptyListViews);
  RunHook(library.hooks.refillShownList);
}

}  // namespace mivo
