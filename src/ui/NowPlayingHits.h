// What a finger touches on the Now Playing screen, tested in this order: the song bar's left button
// (back to the screen before) and its right button (the information overlay's handle), the overlay's
// seek bar, the volume bar, the overlay's repeat and shuffle buttons, the three playback buttons;
// everything else is the central area. A layer that is hidden or fading out takes no touch.
#pragma once

#include <cstdint>

#include "ui/NowPlayingLayout.h"

namespace mivo {

enum class NowPlayingControl : uint8_t {
  None = 0,
  Back,
  Handle,
  Seek,
  Volume,
  Repeat,
  Shuffle,
  Previous,
  PlayPause,
  Next,
  Central,
};

// Which layers are shown.
struct NowPlayingLayers {
  bool songBar = true;
  bool overlay = false;
  bool smallCover = false;  // the small-cover layout: the small cover stands where the handle was
};

NowPlayingControl HitNowPlaying(const NowPlayingPositions& p, const NowPlayingLayers& layers, int x, int y);

}  // namespace mivo
