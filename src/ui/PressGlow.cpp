/*
 * Tick lowers the glow by kGlowStep per frame down to zero, and Draw blends the glow picture
 * centred on the control at its level or at cap, whichever is lower.
 */
#include "ui/PressGlow.h"

#include <algorithm>

#include "pixels/Blit.h"

namespace mivo {

void PressGlow::Tick() { level_ = std::max(level_ - kGlowStep, 0); }

void PressGlow::Draw(Display& display, const Surface& glow, int x, int y, int w, int h, int cap) const {
  if (level_ <= 0 || !glow.HasPixels()) return;
  const int gx = x + (w - glow.width()) / 2;
  const int gy = y + (h - glow.height()) / 2;
  Blit(display, glow, gx, gy, 0, 0, 0, 0, BLIT_BLEND, std::min(level_, cap));
}

}  // namespace mivo
