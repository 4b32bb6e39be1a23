/*
 * Dims the whole back buffer in place with runs::Scale and runs::Copy, and each fade hands every
 * frame to Display::Present.
 */
#include "pixels/Fade.h"

#include <algorithm>
#include <new>
#include <vector>

#include "pixels/PixelRuns.h"

namespace mivo {

namespace {

inline constexpr int kFadeFloor = 5;

// A step of 0 or less becomes 1, so the fade loops always advance.
int StepOf(int step) { return step <= 0 ? 1 : step; }

}  // namespace

void Darken(Display& display, int level) {
  const auto pixels = display.backBuffer();
  runs::Scale(display.pixelFormat(), pixels.data(), pixels.data(), pixels.size(), ClampWeight(level));
}

bool ShowDimmed(Display& display, const Surface& src, int level) {
  if (!src.HasPixels()) return false;
  const size_t count = std::min(src.pixelCount(), display.pixelCount());
  const uint32_t weight = ClampWeight(level);
  if (weight == kOpaque) {
    runs::Copy(display.backBuffer().data(), src.pixels().data(), count);
  } else {
    runs::Scale(display.pixelFormat(), display.backBuffer().data(), src.pixels().data(), count, weight);
  }
  return true;
}

void FadeOut(Display& display, int step) {
  // Each pass scales the already darkened buffer. With step 4 the levels are 31, 27 and so on down
  // to 7, and then 3 ends the loop.
  for (int level = kOpaque - 1; level > kFadeFloor; level -= StepOf(step)) {
    Darken(display, level);
    display.Present();
  }
  display.Clear(0);
  display.Present();
}

bool FadeIn(Display& display, int step) {
  std::vector<uint16_t> frame;
  try {
    // The untouched frame is the source of every step, so the brightening does not compound.
    frame.assign(display.backBuffer().begin(), display.backBuffer().end());
  } catch (const std::bad_alloc&) {
    return false;
  }
  const auto pixels = display.backBuffer();
  int level = kFadeFloor;
  for (; level <= kOpaque; level += StepOf(step)) {
    runs::Scale(display.pixelFormat(), pixels.data(), frame.data(), pixels.size(), static_cast<uint32_t>(level));
    display.Present();
  }
  // A step that does not land on 32 would leave the screen dimmed.
  if (level - StepOf(step) != kOpaque) {
    // With step 4 the last level drawn is 29 and level ends at 33, so the saved frame is copied
    // back. Step 1 reaches 32 and skips this.
    runs::Copy(pixels.data(), frame.data(), pixels.size());
    display.Present();
  }
  return true;
}

}  // namespace mivo
