// Which files the library takes: music files and playlist files, told apart by the extension at the
// end of the name. Folders are not excluded: a folder whose name ends in ".mp3" counts as a music
// file, as it always has.
#pragma once

#include <cstddef>
#include <string_view>

namespace mivo {

// .mp2, .mp3, .mp4, .wma, .wav, .m4a, .aac, .3gp, .flac, .ogg, .oga, .opus; letters in either case,
// digits and the dot exactly.
bool IsMusicFile(std::u16string_view nameOrPath);
// The length of the music extension the name ends in, its dot included (4 or 5); 0 for a name that
// is not a music file's.
size_t MusicExtensionLength(std::u16string_view nameOrPath);
// .m3u, .pls, .asx, compared the same way.
bool IsPlaylistFile(std::u16string_view nameOrPath);

}  // namespace mivo
