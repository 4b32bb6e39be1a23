/*
 * Animates a change of screen by composing each frame from the old and new screen pictures in the
 * back buffer, drawing the overlay on top and presenting through a FramePacer that keeps frames a
 * minimum time apart.
 */
#include "ui/Slide.h"

#include "pixels/Blit.h"

namespace mivo {

namespace {

// Presents each frame no sooner than `minimumMs` after the one before (the first after the start).
class FramePacer {
 public:
  FramePacer(platform::Clock& clock, uint32_t minimumMs) : clock_(clock), minimumMs_(minimumMs), last_(clock.TickCount()) {}
  void Present(Display& display) {
    // Unsigned subtraction keeps the difference right when the tick count wraps around.
    const uint32_t elapsed = clock_.TickCount() - last_;
    if (elapsed < minimumMs_) clock_.Sleep(minimumMs_ - elapsed);
    display.Present();
    last_ = clock_.TickCount();
  }

 private:
  platform::Clock& clock_;
  uint32_t minimumMs_;
  uint32_t last_;
};

}  // namespace

void SlideHorizontal(Display& display, platform::Clock& clock, const Surface& old, const Surface& next, bool fromRight,
                     SlideOverlay& overlay) {
  const int width = display.logicalWidth();
  const int direction = fromRight ? 1 : -1;
  FramePacer pacer(clock, kHorizontalSlideFrameMs);
  for (int frame = 1; frame <= kHorizontalSlideFrames; ++frame) {
    // With width 240, frame 3 gives 90: the old picture at -90 and the new at 150 when it comes
    // from the right; on the last frame moved equals the width, so the new one ends at x 0.
    const int moved = width * frame / kHorizontalSlideFrames;
    Blit(display, old, -direction * moved, 0, 0, 0, 0, 0, SRCCOPY, kOpaque);
    Blit(display, next, direction * (width - moved), 0, 0, 0, 0, 0, SRCCOPY, kOpaque);
    overlay.DrawOver(display);
    pacer.Present(display);
  }
}

void SlideVertical(Display& display, platform::Clock& clock, const Surface& old, const Surface& next, bool fromBelow,
                   int top, SlideOverlay& overlay) {
  const int height = display.logicalHeight();
  const int room = height - top;
  FramePacer pacer(clock, kVerticalSlideFrameMs);
  for (int frame = 1; frame <= kVerticalSlideFrames; ++frame) {
    // How far the new picture still has to go.
    const int left = room * (kVerticalSlideFrames - frame) / kVerticalSlideFrames;
    Blit(display, old, 0, top, 0, room, 0, top, SRCCOPY, kOpaque);
    if (room - left > 0) {
      if (fromBelow) {
        Blit(display, next, 0, top + left, 0, room - left, 0, top, SRCCOPY, kOpaque);
      } else {
        Blit(display, next, 0, top, 0, room - left, 0, top + left, SRCCOPY, kOpaque);
      }
    }
    overlay.DrawOver(display);
    pacer.Present(display);
  }
}

}  // namespace mivo
