// The folder browser in which the user picks the library folder: a shallow walker that lists the
// visible subfolders of BrowseFolder, and the moves between folders.
#pragma once

#include <cstddef>
#include <string_view>

#include "library/LibraryHost.h"
#include "library/LibraryState.h"
#include "platform/DeviceFileSystem.h"

namespace mivo {

// 1 when `folder` holds at least one visible subfolder, else 0. "\Windows" (in any letter case)
// answers 1 without being enumerated: it is large and slow to read on the handheld.
uint8_t HasSubfolders(const platform::DeviceFileSystem& files, std::u16string_view folder);

// Fills BrowserRows with "\name" for each visible subfolder of BrowseFolder, in library order, each
// tagged with HasSubfolders, and sets BrowserTitle to "BrowseFolder (count)".
void LoadFolder(LibraryState& library, const platform::DeviceFileSystem& files, LibraryHost& host);

// "Set Library" from the library screens' menu: playback stops for good, the play list is emptied
// and the browser opens at BrowseFolderHome.
void OpenFolderBrowser(LibraryState& library, const platform::DeviceFileSystem& files, LibraryHost& host);
// The "up" area: the browser shows the parent of BrowseFolder.
void BrowseUp(LibraryState& library, const platform::DeviceFileSystem& files, LibraryHost& host);
// A tap on row `row`: the browser enters that folder; the folder becomes the library (SetLibrary)
// when the tap was left of the row's arrow or the folder holds exactly one subfolder. Returns true
// when the library was set; false when it stays in the browser (also for a row that does not exist).
bool TapBrowserRow(LibraryState& library, const platform::DeviceFileSystem& files, LibraryHost& host, size_t row,
                   bool leftOfArrow);

}  // namespace mivo
