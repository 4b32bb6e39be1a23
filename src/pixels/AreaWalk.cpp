/*
 * Cuts a requested rectangle to what lies inside both the source and the canvas, one axis at a
 * time, so the walks receive only positive sizes.
 */
#include "pixels/AreaWalk.h"

#include <algorithm>

namespace mivo::walk {

namespace {

// Cuts one axis to the source and the destination; false when nothing is left.
bool ClipAxis(int64_t& dst, int64_t& src, int64_t& length, int64_t srcLimit, int64_t dstLimit) {
  // A source start of −3 with dst 10 and length 20 becomes src 0, dst 13, length 17: the columns
  // before the source are dropped from both sides.
  if (src < 0) {
    dst -= src;
    length += src;
    src = 0;
  }
  if (dst < 0) {
    src -= dst;
    length += dst;
    dst = 0;
  }
  length = std::min({length, srcLimit - src, dstLimit - dst});
  return length > 0;
}

}  // namespace

std::optional<Area> Clip(int x, int y, int w, int h, int srcX, int srcY, int64_t srcWidth, int64_t srcHeight,
                         const Canvas& canvas) {
  int64_t dstX = x, dstY = y, fromX = srcX, fromY = srcY, width = w, height = h;
  if (!ClipAxis(dstX, fromX, width, srcWidth, canvas.width)) return std::nullopt;
  if (!ClipAxis(dstY, fromY, height, srcHeight, canvas.height)) return std::nullopt;
  return Area{static_cast<int>(dstX),  static_cast<int>(dstY),  static_cast<int>(fromX),
              static_cast<int>(fromY), static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace mivo::walk
