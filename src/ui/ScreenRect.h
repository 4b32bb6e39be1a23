// A rectangle of the screen in layout coordinates: left and top inside, right and bottom outside.
#pragma once

namespace mivo {

struct ScreenRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

}  // namespace mivo
