/*
 * Forwards each player event to the main window as a WM_COMMAND: play states go as their own
 * numbers, Stopped adds 204, every second Playing adds 201, and errors go as MediaEnded or 205.
 */
#include "playback/PlayerEventBridge.h"

namespace mivo {

void PlayerEventBridge::PlayStateChange(int32_t newState) {
  Post(static_cast<uint32_t>(newState));
  if (newState == platform::kPlayStateStopped) {
    Post(kCommandPlayerStopped);
  } else if (newState == platform::kPlayStatePlaying) {
    if (playingCounter_ != 0) {
      --playingCounter_;
    } else {
      Post(kCommandFirstPlaying);
      playingCounter_ = 1;
    }
  }
}

void PlayerEventBridge::MediaError() { Post(platform::kPlayStateMediaEnded); }

void PlayerEventBridge::OutputError() { Post(kCommandOutputFailed); }

}  // namespace mivo
