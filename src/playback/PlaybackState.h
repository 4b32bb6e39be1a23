// The playback part of AppState that the shell already needs: what is queued and playing. The play
// queue, the player engine and resume fill it in.
#pragma once

#include <cstdint>
#include <string>

namespace mivo {

struct PlaybackState {
  uint32_t queueCount = 0;
  uint32_t queueIndex = 0;
  std::u16string currentPath;     // the current song, empty when none
  bool currentSongPresent = false;  // a last song was recorded: SaveLastMusicFile may store it
  bool paused = true;
  uint32_t positionSeconds = 0;
  uint32_t durationSeconds = 0;
};

}  // namespace mivo
