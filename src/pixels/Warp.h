// Drawing a picture into a quadrilateral with two parallel edges: the flat renderer's way of showing
// a cover turned about its vertical axis (or tilted about its horizontal one).
#pragma once

#include <cstdint>

#include "pixels/PixelFormat.h"
#include "pixels/Surface.h"

namespace mivo {

// Corners in the result's coordinates: top-left (x1, y1), top-right (x2, y2), bottom-left (x3, y3),
// bottom-right (x4, y4). The result is max(x) wide and max(y) high, background pixel
// fillByte × 0x0101 (also stored in pixel 0, so a BLIT_KEY draw leaves the background out), without
// coverage. Horizontal top and bottom edges sample the source row by row, vertical side edges column
// by column; corners with neither pair fail and leave dst untouched. With reflection, half as many
// rows again show the picture mirrored under its bottom edge, darkened to 20/32 (the background stays
// the background there too).
// Source and destination may be the same surface.
bool Warp(PixelFormat format, Surface& dst, const Surface& src, int x1, int y1, int x2, int y2, int x3, int y3, int x4,
          int y4, uint8_t fillByte, bool reflection);

}  // namespace mivo
