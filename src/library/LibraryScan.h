// The full scan: from the library root to the album folders, every song album by album, and the
// playlist files. Nothing of the music files' contents is read; tags come later and lazily.
#pragma once

#include <cstddef>
#include <string_view>

#include "library/LibraryState.h"
#include "platform/DeviceFileSystem.h"

namespace mivo {

// Replaces AlbumFolders and PlaylistFiles and appends the songs to LibrarySongs (which the caller
// clears first). Returns the number of songs appended. A missing or unreadable root gives nothing.
size_t SearchLibrary(LibraryState& library, const platform::DeviceFileSystem& files, std::u16string_view root);

// Appends to AlbumFolders every folder at and below `folder` that directly holds a music file, in
// enumeration order, depth first; hidden folders are skipped with everything below them. Folders
// behind links come after the others: a folder is listed once, under its own path when it has one
// below `folder`, else under the first link in album order that leads to it; a link back to a folder
// above it leads nowhere. Entries whose paths would be longer than the path limit do not count.
// Returns the number of folders appended.
size_t ScanAlbumFolders(LibraryState& library, const platform::DeviceFileSystem& files, std::u16string_view folder);

}  // namespace mivo
