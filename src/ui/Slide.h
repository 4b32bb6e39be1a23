// The slides between two screens. Both are whole pictures of the screen (old: what was shown, new:
// what will be); the frames are composed from them in the back buffer and presented one by one,
// with the bars that stay in place drawn over each frame.
//
//   SlideHorizontal: 8 frames, each moving both pictures a screen width / 8 sideways, the new one
//   coming in from the right (or the left) and stopping where it belongs; frames at least 50 ms
//   apart.
//   SlideVertical: 4 frames moving the new picture a quarter of the room below the top bar at a time,
//   up from the bottom (or down from under the top bar) over the old one; frames at least 66 ms apart.
//
// A frame that comes sooner waits (Clock::Sleep) for the rest of its time.
#pragma once

#include <cstdint>

#include "pixels/Display.h"
#include "pixels/Surface.h"
#include "platform/Clock.h"

namespace mivo {

inline constexpr int kHorizontalSlideFrames = 8;
inline constexpr uint32_t kHorizontalSlideFrameMs = 50;
inline constexpr int kVerticalSlideFrames = 4;
inline constexpr uint32_t kVerticalSlideFrameMs = 66;

enum class SlideFrom : uint8_t { Right, Left, Below, Above };

// What a frame of a slide draws over the moving pictures (the bars that stay in place).
class SlideOverlay {
 public:
  virtual ~SlideOverlay() = default;
  virtual void DrawOver(Display& display) = 0;
};

// fromRight: the new picture comes in from the right and the old one leaves to the left.
void SlideHorizontal(Display& display, platform::Clock& clock, const Surface& old, const Surface& next, bool fromRight,
                     SlideOverlay& overlay);
// Only the rows below `top` move; fromBelow: the new picture rises from the bottom.
void SlideVertical(Display& display, platform::Clock& clock, const Surface& old, const Surface& next, bool fromBelow,
                   int top, SlideOverlay& overlay);

}  // namespace mivo
