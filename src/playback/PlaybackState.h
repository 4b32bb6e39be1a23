// The playback group of AppState: the play queue, the hosted player and what the shell reads of
// them (paused, position, duration). The player engine, its host and the tag reader it uses are made
// at start-up and released at shutdown.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/Device.h"
#include "library/PlayQueueState.h"

namespace mivo {

class PlayerEngine;
class TagReader;

struct PlaybackState {
  PlaybackState();
  ~PlaybackState();
  PlaybackState(const PlaybackState&) = delete;
  PlaybackState& operator=(const PlaybackState&) = delete;

  PlayQueueState queue;
  // The Now Playing display is in its loaded state: a song is loaded (or about to be resumed).
  bool currentSongPresent = false;
  bool paused = true;
  uint32_t positionSeconds = 0;
  uint32_t durationSeconds = 0;
  // The audio device's power requirement is held while music plays.
  bool audioPowered = false;
  // The player the command line asked for; empty: the device's default.
  std::optional<platform::PlayerKind> playerKind;

  // Declared in this order so that the engine goes first and its reader outlives it.
  std::unique_ptr<TagReader> tagReader;
  std::unique_ptr<PlayerEngine> engine;
};

}  // namespace mivo
