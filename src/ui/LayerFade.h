// A layer of a screen that fades in and out on its own: its level climbs by its step each frame while
// the layer is wanted, up to its maximum, and falls by the same step to 0 while it is not. Level 0 is
// hidden, the maximum fully shown.
#pragma once

namespace mivo {

struct LayerFade {
  int step = 1;
  int maximum = 32;
  int level = 0;
  bool shown = false;  // wanted

  // One frame's step towards shown or hidden.
  void Advance();
  // Between hidden and fully shown: the screen keeps redrawing.
  bool Fading() const { return level > 0 && level < maximum; }
  // Still short of where `shown` sends it.
  bool Moving() const { return shown ? level < maximum : level > 0; }
  bool Visible() const { return level > 0; }
};

}  // namespace mivo
