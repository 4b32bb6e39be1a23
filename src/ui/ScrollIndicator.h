// The thin bar at the right of a scrolling page that shows where the page stands: it comes up while
// the page moves (4 levels a frame, straight to 20 once past 16) and fades by 1 a frame once it is
// still, drawn in its colour at its level as alpha.
#pragma once

#include <cstdint>

#include "pixels/Display.h"

namespace mivo {

inline constexpr int kIndicatorFull = 20;

class ScrollIndicator {
 public:
  // Once a frame: whether the page moved since the last one.
  void Advance(bool moved);
  void Hide() { level_ = 0; }
  int level() const { return level_; }
  bool Visible() const { return level_ > 0; }
  // The thumb from y `top`, `length` long, between x left and right.
  void Draw(Display& display, int left, int right, int top, int length, uint16_t colour) const;

 private:
  int level_ = 0;
};

}  // namespace mivo
