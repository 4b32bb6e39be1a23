// The player starts where it stopped: shutdown saves the current song, whether it was paused, the
// position in whole seconds and the shuffle history counter; timer 1041 at the next start loads the
// song again at that position (PlayQueue::Reload), paused or playing.
#pragma once

namespace mivo {

struct AppState;

// Shutdown, after the timers stopped. With `SaveLastMusic` 0 the saved values are left alone.
void SaveLastMusicFile(AppState& app);
// Timer 1041.
void ResumeLastSong(AppState& app);

}  // namespace mivo
