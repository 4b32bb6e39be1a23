// What the remote-control plug-ins can read of the song that plays: the values the program publishes
// in its settings key for other programs (the paused state, the song's texts, the cover picture),
// with the queue's song, its length and position and the player's volume beside them.
#pragma once

#include <cstdint>
#include <string>

#include "common/Settings.h"
#include "platform/DeviceFileSystem.h"
#include "platform/Registry.h"
#include "playback/PlaybackState.h"

namespace mivo {

struct NowPlayingView {
  int32_t playState = 1;  // plugin::kPlayStateStopped, Paused or Playing
  std::u16string title;
  std::u16string artist;
  std::u16string album;
  std::u16string coverFile;  // the published cover as a host path; empty: none
  std::u16string path;       // the queue's song (device path); empty when stopped
  uint32_t durationSeconds = 0;
  uint32_t positionSeconds = 0;
  uint32_t positionTick = 0;  // when the position was read
  uint32_t volume = 0;
  int32_t queueCount = 0;

  // The position `now`: it runs on while playing, never past the song's end.
  double PositionAt(uint32_t now) const;
  // Everything but the position and its tick.
  bool SameSong(const NowPlayingView& other) const;
};

// Reads the view at tick `now`. Stopped while no song is loaded; otherwise paused or playing as
// published (`Status`).
NowPlayingView ReadNowPlayingView(const PlaybackState& playback, const Settings& settings,
                                  platform::Registry& registry, const platform::DeviceFileSystem& files,
                                  uint32_t now);

}  // namespace mivo
