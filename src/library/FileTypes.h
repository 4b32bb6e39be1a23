// Which files the library takes: music files and playlist files, told apart by the extension at the
// end of the name. A folder is never one of them, whatever its name ends in: a folder named
// "Best Of.mp3" is scanned like any other folder.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/DeviceFileSystem.h"

namespace mivo {

// .mp2, .mp3, .mp4, .wma, .wav, .m4a, .aac, .3gp, .flac, .ogg, .oga, .opus; letters in either case,
// digits and the dot exactly.
bool IsMusicFile(std::u16string_view nameOrPath);
// The length of the music extension the name ends in, its dot included (4 or 5); 0 for a name that
// is not a music file's.
size_t MusicExtensionLength(std::u16string_view nameOrPath);
// .m3u, .pls, .asx, compared the same way.
bool IsPlaylistFile(std::u16string_view nameOrPath);

// The same tests on an entry of a folder's enumeration, which also leave its subfolders out.
bool IsMusicEntry(const platform::FindData& entry);
bool IsPlaylistEntry(const platform::FindData& entry);

}  // namespace mivo
