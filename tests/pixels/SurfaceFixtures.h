// Small pictures and screens for the drawing tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "pixels/Display.h"
#include "pixels/Surface.h"

namespace mivo::test {

// A w × h surface with these pixels (row-major) and, when given, this coverage plane.
inline Surface MakeSurface(int w, int h, const std::vector<uint16_t>& pixels,
                           const std::vector<uint8_t>& coverage = {}) {
  Surface surface;
  surface.Reshape(w, h, !coverage.empty());
  std::copy(pixels.begin(), pixels.end(), surface.pixels().begin());
  std::copy(coverage.begin(), coverage.end(), surface.coverage().begin());
  return surface;
}

// Pixels 1, 2, 3, ... so that every pixel says where it came from.
inline Surface NumberedSurface(int w, int h, uint16_t first = 1) {
  std::vector<uint16_t> pixels(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint16_t>(first + i);
  return MakeSurface(w, h, pixels);
}

inline Display MakeDisplay(int w, int h, PixelFormat format = kRgb565, int rotation = kRotation0) {
  Display display;
  display.SetUpBackBuffer(w, h, format);
  display.SetRotation(rotation);
  return display;
}

inline std::vector<uint16_t> PixelsOf(const Surface& surface) {
  return {surface.pixels().begin(), surface.pixels().end()};
}
inline std::vector<uint8_t> CoverageOf(const Surface& surface) {
  return {surface.coverage().begin(), surface.coverage().end()};
}
inline std::vector<uint16_t> ScreenOf(const Display& display) {
  return {display.backBuffer().begin(), display.backBuffer().end()};
}

}  // namespace mivo::test
