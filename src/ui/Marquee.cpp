/*
 * Keeps a text's scroll position and draws it: Reset restarts the wait and the clock, Tick spends
 * kMarqueePauseFrames frames waiting and then advances the position by elapsed time times speed,
 * and Draw blits the text as it stands or as two copies clipped to the room.
 */
#include "ui/Marquee.h"

#include <algorithm>

#include "pixels/Blit.h"

namespace mivo {

void Marquee::Reset(int textWidth, int roomWidth, uint32_t now) {
  width_ = textWidth;
  room_ = roomWidth;
  scroll_ = 0;
  pauseFrames_ = 0;
  lastStep_ = now;
}

void Marquee::Tick(uint32_t now, double speed) {
  const uint32_t elapsed = now - lastStep_;
  lastStep_ = now;
  if (!Scrolls()) return;
  if (pauseFrames_ < kMarqueePauseFrames) {
    ++pauseFrames_;
    return;
  }
  scroll_ += elapsed * speed / kMarqueeFrameMs;
  // Example: text 300 wide in a room of 200 gives a lap of 340; at 340 the second copy stands
  // where the first began, so resetting to 0 shows no jump.
  if (scroll_ >= Lap()) {
    scroll_ = 0;
    pauseFrames_ = 0;
  }
}

// One copy with its left end at x, cut to the room.
void Marquee::DrawCopy(Display& display, const Surface& text, int roomLeft, int x, int y, uint32_t mode,
                       int alpha) const {
  const int from = std::max(roomLeft - x, 0);
  const int to = std::min(roomLeft + room_ - x, text.width());
  if (to <= from) return;
  Blit(display, text, x + from, y, to - from, 0, from, 0, mode, alpha);
}

void Marquee::Draw(Display& display, const Surface& text, int left, int y, uint32_t mode, int alpha) const {
  if (!text.HasPixels()) return;
  if (!Scrolls()) {
    Blit(display, text, left, y, 0, 0, 0, 0, mode, alpha);
    return;
  }
  const int x = left - static_cast<int>(scroll_);
  DrawCopy(display, text, left, x, y, mode, alpha);
  DrawCopy(display, text, left, x + Lap(), y, mode, alpha);
}

}  // namespace mivo
