#include "library/LibraryRebuild.h"

#include <optional>
#include <string>

#include "library/AlbumTable.h"
#include "library/LibraryScan.h"
#include "library/PathHelpers.h"
#include "library/WaitCursor.h"

namespace mivo {
namespace {

void Run(const std::function<void()>& hook) {
  if (hook) hook();
}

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
  Run(library.hooks.showSongsList);
  Rescan(library, files);
  Run(library.hooks.fillSongsList);
  AssignAF(library);
  Run(library.hooks.emptyListViews);
}

void RefreshLibrary(LibraryState& library, platform::DeviceFileSystem& files) {
  WaitCursor wait(library.hooks);
  Run(library.hooks.fullStop);
  DeleteAlbumCaches(library, files);
  Run(library.hooks.clearPlayList);
  Rescan(library, files);
  if (library.SongCount() != 0) Run(library.hooks.fillSongsList);
  AssignAF(library);
  Run(library.hooks.emptyListViews);
  Run(library.hooks.refillShownList);
}

}  // namespace mivo
