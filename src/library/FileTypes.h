// Which files the library takes: music files and playlist files, told apart by the last four
// characters of the name. Folders are not excluded: a folder whose name ends in ".mp3" counts as a
// music file, as it always has.
#pragma once

#include <string_view>

namespace mivo {

// .mp2, .mp3, .mp4, .wma, .wav, .m4a, .aac, .3gp; letters in either case, digits and the dot exactly.
bool IsMusicFile(std::u16string_view nameOrPath);
// .m3u, .pls, .asx, compared the same way.
bool IsPlaylistFile(std::u16string_view nameOrPath);

}  // namespace mivo
