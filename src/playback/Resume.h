// The player starts where it stopped: shutdown saves the current song, whether it was paused, the
// position in whole seconds and the shuffle history counter; timer 1041 at the next start loads the
// song again at that position (PlayQueue::Reload), paused or playing.
#pragma once

#include "common/Settings.h"
#include "platform/Registry.h"
#include "playback/PlaybackState.h"

namespace mivo {

// Shutdown, after the timers stopped. With `SaveLastMusic` 0 the saved values are left alone.
void SaveLastMusicFile(PlaybackState& playback, const Settings& settings, platform::Registry& registry);

}  // namespace mivo
