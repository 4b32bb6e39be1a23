/*
 * Builds surfaces from other surfaces or from the display: a filled surface, a clipped copy, a
 * horizontal mirror, a reflection strip and screen captures. Each function reshapes dst first,
 * reusing its buffers, and then writes every pixel it needs. When dst and src are the same
 * surface, the functions work from a copy so that reshaping cannot disturb the pixels still to be
 * read.
 */
#include "pixels/SurfaceCopy.h"

#include <algorithm>
#include <cstring>

namespace mivo {

namespace {

// Uniform coverage out of 32 for the reflection strip.
inline constexpr uint8_t kReflectionCoverage = 20;

// Copies into dst's top-left corner; dst has a coverage plane whenever src does because Copy
// reshapes with src.HasCoverage().
void CopyRect(Surface& dst, const Surface& src, int srcX, int srcY, int columns, int rows) {
  for (int y = 0; y < rows; ++y) {
    std::memcpy(dst.Row(y), src.Row(srcY + y) + srcX, static_cast<size_t>(columns) * sizeof(uint16_t));
    if (src.HasCoverage()) std::memcpy(dst.CoverageRow(y), src.CoverageRow(srcY + y) + srcX, columns);
  }
}

}  // namespace

bool CreateFilled(const Display& display, Surface& dst, int w, int h, uint8_t fillByte, bool withCoverage,
                  uint8_t coverageByte) {
  // A zero size means the display's physical size.
  const int width = w == 0 ? display.physicalWidth() : w;
  const int height = h == 0 ? display.physicalHeight() : h;
  if (!dst.Reshape(width, height, withCoverage)) return false;
  std::memset(dst.pixels().data(), fillByte, dst.pixels().size_bytes());
  if (withCoverage) std::memset(dst.coverage().data(), coverageByte, dst.coverage().size());
  return true;
}

bool Copy(Surface& dst, const Surface& src, int w, int h, int srcX, int srcY, uint8_t fillByte) {
  if (!src.HasPixels() || w < 0 || h < 0 || srcX < 0 || srcY < 0) return false;
  if (&dst == &src) {
    const Surface original = src;
    return Copy(dst, original, w, h, srcX, srcY, fillByte);
  }
  // Zero means the full source only when all four arguments are zero; otherwise w and h are
  // clipped to the source size.
  const bool whole = w == 0 && h == 0 && srcX == 0 && srcY == 0;
  const int width = whole ? src.width() : std::min(w, src.width());
  const int height = whole ? src.height() : std::min(h, src.height());
  if (!dst.Reshape(width, height, src.HasCoverage())) return false;
  // For example, a source 100 wide with srcX 80 and w 50 gives width 50 but only 20 copied
  // columns, so the other 30 get fillByte.
  const int columns = std::clamp(src.width() - srcX, 0, width);
  const int rows = std::clamp(src.height() - srcY, 0, height);
  if (columns < width || rows < height) {
    // Left as it was, the part the source does not reach would show an earlier picture.
    std::memset(dst.pixels().data(), fillByte, dst.pixels().size_bytes());
    // The uncovered part also becomes transparent.
    std::fill(dst.coverage().begin(), dst.coverage().end(), uint8_t{0});
  }
  CopyRect(dst, src, srcX, srcY, columns, rows);
  return true;
}

bool Mirror(Surface& dst, const Surface& src) {
  if (!src.HasPixels()) return false;
  if (&dst == &src) {
    const Surface original = src;
    return Mirror(dst, original);
  }
  if (!dst.Reshape(src.width(), src.height(), src.HasCoverage())) return false;
  for (int y = 0; y < src.height(); ++y) {
    std::reverse_copy(src.Row(y), src.Row(y) + src.width(), dst.Row(y));
    if (src.HasCoverage()) std::reverse_copy(src.CoverageRow(y), src.CoverageRow(y) + src.width(), dst.CoverageRow(y));
  }
  return true;
}

bool ReflectionStrip(Surface& dst, const Surface& src, int rows) {
  if (!src.HasPixels() || rows < 0) return false;
  if (&dst == &src) {
    const Surface original = src;
    return ReflectionStrip(dst, original, rows);
  }
  const int height = std::min(rows == 0 ? src.height() / 2 : rows, src.height());
  if (!dst.Reshape(src.width(), height, true)) return false;
  for (int k = 0; k < height; ++k) {
    // Strip row k takes source row height − 1 − k, so the strip is the bottom of the picture
    // flipped vertically.
    std::memcpy(dst.Row(k), src.Row(src.height() - 1 - k), static_cast<size_t>(src.width()) * sizeof(uint16_t));
  }
  // Coverage is never copied from the source; every strip pixel gets the same value.
  std::fill(dst.coverage().begin(), dst.coverage().end(), kReflectionCoverage);
  return true;
}

bool CaptureScreen(const Display& display, Surface& dst) {
  if (display.pixelCount() == 0) return false;
  // Keeps dst's existing choice of a coverage plane, whose contents are left untouched.
  if (!dst.Reshape(display.physicalWidth(), display.physicalHeight(), dst.HasCoverage())) return false;
  std::memcpy(dst.pixels().data(), display.backBuffer().data(), display.byteSize());
  return true;
}

bool CaptureLogicalScreen(const Display& display, Surface& dst) {
  if (display.pixelCount() == 0) return false;
  const int width = display.logicalWidth(), height = display.logicalHeight();
  if (!dst.Reshape(width, height, false)) return false;
  const std::span<const uint16_t> buffer = display.backBuffer();
  for (int y = 0; y < height; ++y) {
    uint16_t* row = dst.Row(y);
    // Each logical pixel sits at origin + y·yStep + x·xStep in the back buffer, so the capture
    // follows whatever stepping the display reports.
    ptrdiff_t at = static_cast<ptrdiff_t>(display.logicalOrigin()) + y * display.logicalYStep();
    for (int x = 0; x < width; ++x, at += display.logicalXStep()) row[x] = buffer[static_cast<size_t>(at)];
  }
  return true;
}

}  // namespace mivo
