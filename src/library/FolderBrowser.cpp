/*
 * Lists the visible subfolders of BrowseFolder as browser rows and moves the browser between
 * folders. LoadFolder is the one place rows are rebuilt: OpenFolderBrowser, BrowseUp and
 * TapBrowserRow each change BrowseFolder first (TapBrowserRow also BrowseFolderHome) and then call
 * it. Each row is tagged by a second, stopping walk of its subfolder, and a tap can hand the
 * entered folder to SetLibrary.
 */
#include "library/FolderBrowser.h"

#include <optional>
#include <string>

#include "platform/DebugLog.h"
#include "library/LibraryRebuild.h"
#include "library/PathHelpers.h"
#include "library/SongOrder.h"
#include "library/WaitCursor.h"
#include "platform/CaseFold.h"
#include "platform/Format.h"

namespace mivo {
namespace {

using platform::DeviceFileSystem;
using platform::FindData;

// Hidden folders are left out of both the rows and the subfolder test.
bool IsVisibleFolder(const FindData& entry) { return entry.IsDirectory() && !entry.IsHidden(); }

// The folder a browser row stands for: BrowseFolder followed by the row's "\name".
std::optional<std::u16string> RowFolder(std::u16string_view browseFolder, std::u16string_view rowText) {
  // At the device root the row text alone is the path; elsewhere it is appended, so "\Music" plus
  // "\Rock" gives "\Music\Rock".
  std::u16string folder(IsDeviceRoot(browseFolder) ? std::u16string_view() : browseFolder);
  folder += rowText;
  // A path longer than kMaxPathCharacters gives no folder, so its row is neither listed nor
  // enterable.
  if (folder.size() > kMaxPathCharacters) return std::nullopt;
  return folder;
}

}  // namespace

uint8_t HasSubfolders(const DeviceFileSystem& files, std::u16string_view folder) {
  if (platform::text::EqualsNoCase(folder, u"\\windows")) return 1;
  const std::optional<std::u16string> pattern = FolderPattern(folder);
  DebugLine(u"check subfolder:%s|%s", folder, pattern ? *pattern : PatternForLog(folder));
  uint8_t found = 0;
  // Without a usable pattern the folder counts as having no subfolders.
  if (pattern) {
    DeviceFileSystem::Finder finder = files.Find(*pattern);
    FindData entry;
    while (found == 0 && finder.Next(entry)) found = IsVisibleFolder(entry) ? 1 : 0;
  }
  DebugLine(u"%d", found);
  return found;
}

void LoadFolder(LibraryState& library, const DeviceFileSystem& files, LibraryHost& host) {
  WaitCursor wait(host);
  // Rows are cleared first, so a folder without a usable pattern shows an empty list with a count
  // of 0.
  library.BrowserRows.clear();
  if (const std::optional<std::u16string> pattern = FolderPattern(library.BrowseFolder)) {
    DeviceFileSystem::Finder finder = files.Find(*pattern);
    FindData entry;
    while (finder.Next(entry)) {
      if (!IsVisibleFolder(entry)) continue;
      std::u16string text = u"\\" + entry.name;
      const std::optional<std::u16string> folder = RowFolder(library.BrowseFolder, text);
      if (!folder) continue;  // a folder the library could not be built from
      // Each row costs one more directory walk, which stops at that subfolder's first visible
      // child.
      library.BrowserRows.push_back(RowEntry{.text = std::move(text), .tag = HasSubfolders(files, *folder)});
    }
  }
  SortRows(library.BrowserRows);
  library.BrowserTitle = platform::FormatString(kMaxPathCharacters + 1, u"%s (%d)", library.BrowseFolder,
                                                library.BrowserRows.size());
  DebugLine(u"loaded folder");
}

void OpenFolderBrowser(LibraryState& library, const DeviceFileSystem& files, LibraryHost& host) {
  host.FullStop();
  host.ClearPlayList();
  library.BrowseFolder = library.BrowseFolderHome;
  LoadFolder(library, files, host);
}

void BrowseUp(LibraryState& library, const DeviceFileSystem& files, LibraryHost& host) {
  library.BrowseFolder = ParentFolderOf(library.BrowseFolder);
  LoadFolder(library, files, host);
}

bool TapBrowserRow(LibraryState& library, const DeviceFileSystem& files, LibraryHost& host, size_t row,
                   bool leftOfArrow) {
  if (row >= library.BrowserRows.size()) return false;
  std::optional<std::u16string> folder = RowFolder(library.BrowseFolder, library.BrowserRows[row].text);
  if (!folder) return false;
  // The folder holding the tapped row is where the next OpenFolderBrowser starts.
  library.BrowseFolderHome = library.BrowseFolder;
  library.BrowseFolder = std::move(*folder);
  LoadFolder(library, files, host);
  // The folder is entered before this choice, so a tap right of the arrow on a folder with other
  // than one subfolder leaves the browser showing it.
  if (!leftOfArrow && library.BrowserRows.size() != 1) return false;
  SetLibrary(library, files, host);
  return true;
}

}  // namespace mivo
