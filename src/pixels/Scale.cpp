/*
 * Resizes surfaces by stepping through the source in 8.8 fixed point, and fits sizes into boxes.
 * Scale resolves the target size and reshapes dst. It builds one Sampler per axis, then fills dst
 * by nearest or bilinear sampling. A zero argument keeps that source dimension, and with fit the
 * size is passed through FitInside first. ShrinkInside chooses between a same-size copy and a
 * fitted nearest scale.
 */
#include "pixels/Scale.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace mivo {

namespace {

// num / den rounded half away from zero; den > 0.
int64_t RoundedQuotient(int64_t num, int64_t den) {
  // For example, 7/2 gives (14 + 2) / 4 = 4 and -7/2 gives -4.
  const int64_t magnitude = (2 * std::llabs(num) + den) / (2 * den);
  return num < 0 ? -magnitude : magnitude;
}

int64_t SnapTo(int64_t value, int64_t edge) { return std::llabs(value - edge) <= 1 ? edge : value; }

// Source position of target index i in 8.8 fixed point.
struct Sampler {
  int64_t step;
  int64_t At(int i) const { return i * step; }
};

// Truncated step; since i < targetSize, i·step >> 8 stays below sourceSize. For example, 3 source
// pixels over 2 targets give step 384, positions 0 and 1.5.
Sampler SamplerFor(int sourceSize, int targetSize) { return {(int64_t{sourceSize} << 8) / targetSize}; }

void ScaleNearest(Surface& dst, const Surface& src, Sampler across, Sampler down) {
  for (int y = 0; y < dst.height(); ++y) {
    const int sy = static_cast<int>(down.At(y) >> 8);
    const uint16_t* from = src.Row(sy);
    uint16_t* to = dst.Row(y);
    for (int x = 0; x < dst.width(); ++x) to[x] = from[across.At(x) >> 8];
    if (!src.HasCoverage()) continue;
    const uint8_t* fromCoverage = src.CoverageRow(sy);
    uint8_t* toCoverage = dst.CoverageRow(y);
    for (int x = 0; x < dst.width(); ++x) toCoverage[x] = fromCoverage[across.At(x) >> 8];
  }
}

// Channel sums of two pixels weighted 256 − fraction and fraction, so still scaled by 256.
struct Channels {
  uint32_t red;
  uint32_t green;
  uint32_t blue;
};

Channels Mix(PixelFormat format, uint16_t first, uint16_t second, uint32_t fraction) {
  // fraction is 0..255, the low byte of a sample position, so both weights stay positive.
  const uint32_t a = 256 - fraction, b = fraction;
  return {format.Red(first) * a + format.Red(second) * b, format.Green(first) * a + format.Green(second) * b,
          format.Blue(first) * a + format.Blue(second) * b};
}

uint16_t MixRows(PixelFormat format, Channels top, Channels bottom, uint32_t fraction) {
  const uint32_t a = 256 - fraction, b = fraction;
  // Each Mix result is already scaled by 256, and this weighting adds another 256, so >> 16
  // removes both and truncates.
  return format.FromChannels((top.red * a + bottom.red * b) >> 16, (top.green * a + bottom.green * b) >> 16,
                             (top.blue * a + bottom.blue * b) >> 16);
}

// The last column and row interpolate with themselves.
void ScaleSmooth(PixelFormat format, Surface& dst, const Surface& src, Sampler across, Sampler down) {
  // Clamping the neighbour index keeps edge samples inside the source.
  const int lastX = src.width() - 1, lastY = src.height() - 1;
  for (int y = 0; y < dst.height(); ++y) {
    const int64_t fy = down.At(y);
    const int sy = static_cast<int>(fy >> 8);
    const uint16_t* upper = src.Row(sy);
    const uint16_t* lower = src.Row(std::min(sy + 1, lastY));
    uint16_t* to = dst.Row(y);
    for (int x = 0; x < dst.width(); ++x) {
      const int64_t fx = across.At(x);
      const int sx = static_cast<int>(fx >> 8);
      const int nx = std::min(sx + 1, lastX);
      const uint32_t fractionX = static_cast<uint32_t>(fx & 0xFF);
      to[x] = MixRows(format, Mix(format, upper[sx], upper[nx], fractionX),
                      Mix(format, lower[sx], lower[nx], fractionX), static_cast<uint32_t>(fy & 0xFF));
    }
  }
}

}  // namespace

void FitInside(int maxW, int maxH, int& w, int& h) {
  if (w <= 0 || h <= 0) {
    w = h = 0;
    return;
  }
  // First tries the full box height with the width to match. For example, 200 × 100 into 150 × 150
  // gives width 300, too wide, so height becomes 75 and width 150.
  int64_t width = RoundedQuotient(int64_t{w} * maxH, h);
  int64_t height = maxH;
  // A negative box height makes this width negative and also falls back to the full box width.
  if (width < 0 || width > maxW) {
    height = RoundedQuotient(int64_t{h} * maxW, w);
    width = maxW;
  }
  // Rounding can leave a side one short or one over the box; e.g. 149 against a box width of 150
  // becomes 150.
  w = static_cast<int>(SnapTo(width, maxW));
  h = static_cast<int>(SnapTo(height, maxH));
}

bool Scale(PixelFormat format, Surface& dst, const Surface& src, int w, int h, bool smooth, bool fit) {
  if (!src.HasPixels() || w < 0 || h < 0) return false;
  if (&dst == &src) {
    const Surface original = src;
    return Scale(format, dst, original, w, h, smooth, fit);
  }
  int width = w == 0 ? src.width() : w;
  int height = h == 0 ? src.height() : h;
  // The requested size becomes the box, and the source size is fitted into it.
  if (fit) {
    int fittedWidth = src.width(), fittedHeight = src.height();
    FitInside(width, height, fittedWidth, fittedHeight);
    width = fittedWidth;
    height = fittedHeight;
  }
  if (width <= 0 || height <= 0) return false;
  // Only nearest sampling keeps coverage, so a smooth result drops any old coverage plane.
  if (!dst.Reshape(width, height, !smooth && src.HasCoverage())) return false;
  const Sampler across = SamplerFor(src.width(), width), down = SamplerFor(src.height(), height);
  if (smooth) {
    ScaleSmooth(format, dst, src, across, down);
  } else {
    ScaleNearest(dst, src, across, down);
  }
  return true;
}

bool ShrinkInside(PixelFormat format, Surface& dst, const Surface& src, int maxW, int maxH) {
  if (!src.HasPixels() || maxW <= 0 || maxH <= 0) return false;
  // Scaling to the source's own size makes the step exactly 256, so nearest sampling copies each
  // pixel and its coverage unchanged.
  if (src.width() <= maxW && src.height() <= maxH) return Scale(format, dst, src, 0, 0, false, false);
  return Scale(format, dst, src, maxW, maxH, false, true);
}

}  // namespace mivo
