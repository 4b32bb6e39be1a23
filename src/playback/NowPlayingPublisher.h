// What is playing, published in the settings key for other programs (a lock screen, a today
// screen): the paused state, the song's texts and the cover picture. Each write opens the key,
// writes, flushes and closes; when the key cannot be opened nothing is written.
#pragma once

#include <string_view>

#include "platform/Registry.h"

namespace mivo {

struct TagInfo;

// `Status`: 1 paused, 0 playing.
void PublishPaused(platform::Registry& registry, bool paused);
// `CurrentAlbumName`, `CurrentArtist`, `CurrentTitle` of a new song; missing fields empty.
void PublishSong(platform::Registry& registry, const TagInfo* tags);
// The Now Playing display left its loaded state: no album, no artist, a title of one space, no cover.
void PublishNoSong(platform::Registry& registry);
// `CurrentAlbum` after the cover was loaded (empty: none). The program's own file for embedded
// covers keeps its name from song to song, so it is published empty first: readers see a change.
void PublishCover(platform::Registry& registry, std::u16string_view programFolder, std::u16string_view picturePath);
// At shutdown: the three texts and the cover empty.
void ClearNowPlaying(platform::Registry& registry);

}  // namespace mivo
