// The glow over a pressed control: "ppressed.png" centred on the control, drawn at alpha 30 on the
// first frame after the press, then 23, 16, 9 and 2 on the frames that follow, then no more.
#pragma once

#include "pixels/Display.h"
#include "pixels/Surface.h"

namespace mivo {

inline constexpr int kGlowStart = 30;
inline constexpr int kGlowStep = 7;

class PressGlow {
 public:
  void Start() { level_ = kGlowStart; }
  void Stop() { level_ = 0; }
  // One frame later.
  void Tick();
  bool Active() const { return level_ > 0; }
  int level() const { return level_; }
  // The glow centred on the control at (x, y, w × h), at its level capped by `cap`.
  void Draw(Display& display, const Surface& glow, int x, int y, int w, int h, int cap) const;

 private:
  int level_ = 0;
};

}  // namespace mivo
