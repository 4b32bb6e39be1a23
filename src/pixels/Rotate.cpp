/*
 * Rotates a surface by inverse nearest-neighbour mapping. The destination is sized to the rotated
 * bounding box. Each destination pixel centre is turned back by the angle in 8.8 fixed point and
 * takes the source pixel it lands on, or keeps the fill where it lands outside.
 */
#include "pixels/Rotate.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace mivo {

namespace {

// Sine and cosine in 8.8 fixed point, computed once per call.
struct Turn {
  int64_t cosine;
  int64_t sine;
};

// For example, 90 degrees gives cosine 0 and sine 256.
Turn TurnFor(int degrees) {
  const double radians = degrees * 3.14159265358979 / 180.0;
  return {std::lround(std::cos(radians) * 256.0), std::lround(std::sin(radians) * 256.0)};
}

// Rounded |along·cos| + |across·sin| for the width, with the terms swapped for the height; e.g.
// 100 × 50 at 90 degrees gives 50 wide and (100·256 + 128) >> 8 = 100 high.
int BoundingSide(int along, int across, const Turn& turn, bool width) {
  const int64_t a = std::llabs(along * (width ? turn.cosine : turn.sine));
  const int64_t b = std::llabs(across * (width ? turn.sine : turn.cosine));
  return static_cast<int>((a + b + 128) >> 8);
}

}  // namespace

bool Rotate(Surface& dst, const Surface& src, int degrees, uint8_t fillByte) {
  if (!src.HasPixels()) return false;
  if (&dst == &src) {
    // Reading from a copy keeps Reshape and the fill from destroying the pixels still to be read.
    const Surface original = src;
    return Rotate(dst, original, degrees, fillByte);
  }
  const Turn turn = TurnFor(degrees);
  const int width = BoundingSide(src.width(), src.height(), turn, true);
  const int height = BoundingSide(src.width(), src.height(), turn, false);
  const bool withCoverage = src.HasCoverage();
  if (width <= 0 || height <= 0 || !dst.Reshape(width, height, withCoverage)) return false;
  std::memset(dst.pixels().data(), fillByte, dst.pixels().size_bytes());
  if (withCoverage) std::memset(dst.coverage().data(), 0, dst.coverage().size());
  // Positions are doubled so that pixel centres of odd and even sizes are whole numbers.
  for (int y = 0; y < height; ++y) {
    const int64_t dy = 2 * y + 1 - height;
    for (int x = 0; x < width; ++x) {
      const int64_t dx = 2 * x + 1 - width;
      // Right shifts floor negative values, so positions just left of or above the picture come
      // out negative and are skipped. At 0 degrees sx reduces to x.
      const int64_t sx = (((dx * turn.cosine + dy * turn.sine) >> 8) + src.width() - 1) >> 1;
      const int64_t sy = (((dy * turn.cosine - dx * turn.sine) >> 8) + src.height() - 1) >> 1;
      if (sx < 0 || sy < 0 || sx >= src.width() || sy >= src.height()) continue;
      dst.Row(y)[x] = src.Row(static_cast<int>(sy))[sx];
      if (withCoverage) dst.CoverageRow(y)[x] = src.CoverageRow(static_cast<int>(sy))[sx];
    }
  }
  return true;
}

}  // namespace mivo
