// Building the whole library anew: at start-up when no cache exists, when the user picks a new
// library folder ("Set Library"), and when the user asks for "Refresh Library". Each runs on the
// main thread and blocks it under the wait cursor.
#pragma once

#include "library/LibraryHost.h"
#include "library/LibraryState.h"
#include "platform/DeviceFileSystem.h"

namespace mivo {

// Start-up without cache files: LibrarySongs from a scan of LibraryRoot.
void ScanMusicFolders(LibraryState& library, const platform::DeviceFileSystem& files, LibraryHost& host);

// BrowseFolder becomes the library root and the library is scanned; the per-album cache files stay.
void SetLibrary(LibraryState& library, const platform::DeviceFileSystem& files, LibraryHost& host);

// Rescans LibraryRoot after deleting every album's cache files ("mivo1.tag", "mivo2.tag",
// "mivo3.tag"), so that changed albums are read again.
void RefreshLibrary(LibraryState& library, platform::DeviceFileSystem& files, LibraryHost& host);

}  // namespace mivo
