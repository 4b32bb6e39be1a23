// Opening a playlist file as a list of songs. An entry's path is the text as written when that is an
// absolute path naming an existing file; otherwise the text is taken relative to the playlist's own
// folder. Forward slashes count as backslashes, and "." and ".." parts are resolved (never above the
// device root), so playlists made on other machines find their songs. An entry's name is the title
// the playlist gives, else the file name of the text as written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "library/LibraryList.h"
#include "platform/DeviceFileSystem.h"

namespace mivo {

struct PlaylistEntries {
  std::vector<std::u16string> names;
  std::vector<std::u16string> paths;
};

// The device path an entry's text names, for a playlist in `playlistFolder`.
std::u16string ResolvePlaylistEntry(const platform::DeviceFileSystem& files, std::u16string_view playlistFolder,
                                    std::u16string_view text);

// Clears both lists and fills them from the file, by its extension's format; an unknown extension
// or an unreadable file gives nothing. Entries whose path would be longer than a device path can be
// are left out.
void ReadPlaylistFile(const platform::DeviceFileSystem& files, std::u16string_view path, PlaylistEntries& entries);

// The playlist's songs that exist (key = path, text = name), titled with the file's name.
LibraryList OpenPlaylist(const platform::DeviceFileSystem& files, std::u16string_view path);

// Whether a path names an existing file (a folder is not a song).
bool IsExistingFile(const platform::DeviceFileSystem& files, std::u16string_view path);

}  // namespace mivo
