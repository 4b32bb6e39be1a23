/*
 * Copies a surface's pixels onto the display's back buffer or onto another surface. Each call
 * clips the rectangle against both source and destination, then picks one per-pixel rule from the
 * mode, the alpha and whether the source carries coverage. It walks the area as runs that are
 * contiguous and ascending in the destination, so the run functions always see plain arrays
 * whichever way the display is turned. The source's top-left pixel serves as the colour key.
 * Drawing onto a surface that has its own coverage takes a separate per-pixel path that also
 * records each drawn pixel's weight.
 */
#include "ui/Blit.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>

#include "ui/PixelRuns.h"

namespace mivo {

namespace {

// Where logical pixels live: logical (x, y) is origin + x × xStep + y × yStep.
struct Canvas {
  // The steps may be negative, and on a turned display xStep is a physical row's length rather
  // than 1; Walk picks its traversal from them.
  uint16_t* origin;
  ptrdiff_t xStep;
  ptrdiff_t yStep;
  int width;
  int height;
};

// The back buffer seen through the display's logical origin and steps, so callers draw in logical
// coordinates.
Canvas CanvasOf(Display& display) {
  return {display.backBuffer().data() + display.logicalOrigin(), display.logicalXStep(), display.logicalYStep(),
          display.logicalWidth(), display.logicalHeight()};
}

// A surface is row-major and never turned: x step 1, y step its width.
Canvas CanvasOf(Surface& surface) {
  return {surface.pixels().data(), 1, surface.width(), surface.width(), surface.height()};
}

// Source pixel (i, j) of an area is pixels[(srcY + j) × rowStep + (srcX + i) × columnStep]; a
// stretched strip has column step 0.
struct SourceView {
  const uint16_t* pixels;
  const uint8_t* coverage;  // null when the rule does not weigh by coverage
  ptrdiff_t rowStep;
  ptrdiff_t columnStep;
};

// A clipped rectangle: the destination's top-left corner, the matching source corner, and a size
// that fits both.
struct Area {
  int dstX;
  int dstY;
  int srcX;
  int srcY;
  int width;
  int height;
};

// Cuts one axis to the source and the destination; false when nothing is left.
bool ClipAxis(int64_t& dst, int64_t& src, int64_t& length, int64_t srcLimit, int64_t dstLimit) {
  // A negative source start moves the destination on by the same amount and shortens the run; e.g.
  // src −3, dst 10, length 20 becomes src 0, dst 13, length 17.
  if (src < 0) {
    dst -= src;
    length += src;
    src = 0;
  }
  // Likewise a negative destination start skips source pixels: dst −5, src 0, length 20 becomes
  // dst 0, src 5, length 15.
  if (dst < 0) {
    src -= dst;
    length += dst;
    dst = 0;
  }
  // The run is then cut at whichever end it reaches first; a length of zero or below means the
  // rectangles do not overlap.
  length = std::min({length, srcLimit - src, dstLimit - dst});
  return length > 0;
}

// Works in 64 bits so that the offsets and the int-max source width StretchColumn passes cannot
// overflow while cutting; once a length is positive, each value lies below an int limit.
std::optional<Area> Clip(int x, int y, int w, int h, int srcX, int srcY, int64_t srcWidth, int64_t srcHeight,
                         const Canvas& canvas) {
  int64_t dstX = x, dstY = y, fromX = srcX, fromY = srcY, width = w, height = h;
  if (!ClipAxis(dstX, fromX, width, srcWidth, canvas.width)) return std::nullopt;
  if (!ClipAxis(dstY, fromY, height, srcHeight, canvas.height)) return std::nullopt;
  return Area{static_cast<int>(dstX), static_cast<int>(dstY), static_cast<int>(fromX),
              static_cast<int>(fromY), static_cast<int>(width), static_cast<int>(height)};
}

// A rule draws a run of count source pixels onto count contiguous destination pixels.
constexpr size_t kGatherChunk = 256;

template <typename Rule>
void DrawRun(const Rule& rule, uint16_t* dst, const uint16_t* src, const uint8_t* coverage, ptrdiff_t step,
             size_t count) {
  // A step of 1 means the source run is already a plain ascending array, so the rule reads it in
  // place.
  if (step == 1) {
    rule(dst, src, coverage, count);
    return;
  }
  // The source runs across the destination's rows (a turned screen) or backwards: gather it.
  uint16_t pixels[kGatherChunk];
  uint8_t weights[kGatherChunk];
  // Otherwise the source is gathered into stack buffers at most 256 pixels at a time; e.g. 600
  // pixels go as 256, 256 and 88, each piece starting done × step from src.
  for (size_t done = 0; done < count; done += kGatherChunk) {
    const size_t n = std::min(kGatherChunk, count - done);
    const ptrdiff_t start = static_cast<ptrdiff_t>(done) * step;
    for (size_t k = 0; k < n; ++k) pixels[k] = src[start + static_cast<ptrdiff_t>(k) * step];
    // Coverage is gathered with the same stride because it is indexed by the same offsets as the
    // pixels.
    if (coverage != nullptr) {
      for (size_t k = 0; k < n; ++k) weights[k] = coverage[start + static_cast<ptrdiff_t>(k) * step];
    }
    rule(dst + done, pixels, coverage != nullptr ? weights : nullptr, n);
  }
}

// Visits the area as runs that are contiguous and ascending in the destination, whichever way the
// canvas is turned, so that the rules always work on plain arrays.
template <typename Rule>
void Walk(const Canvas& canvas, const SourceView& source, const Area& area, const Rule& rule) {
  auto dstAt = [&](ptrdiff_t i, ptrdiff_t j) {
    return canvas.origin + (area.dstX + i) * canvas.xStep + (area.dstY + j) * canvas.yStep;
  };
  auto offsetAt = [&](ptrdiff_t i, ptrdiff_t j) {
    return (area.srcY + j) * source.rowStep + (area.srcX + i) * source.columnStep;
  };
  // Coverage is read at the pixel's own offset, so the coverage plane must share the pixel plane's
  // layout.
  auto run = [&](uint16_t* dst, ptrdiff_t offset, ptrdiff_t step, size_t count) {
    DrawRun(rule, dst, source.pixels + offset, source.coverage ? source.coverage + offset : nullptr, step, count);
  };
  const ptrdiff_t w = area.width, h = area.height;
  // Logical rows lie along physical rows here, so each logical row is one run. With xStep −1 the
  // run starts at the logical right end (i = w − 1) and reads the source backwards, so the
  // destination still ascends.
  if (canvas.xStep == 1 || canvas.xStep == -1) {
    const bool right = canvas.xStep == 1;
    for (ptrdiff_t j = 0; j < h; ++j) {
      const ptrdiff_t i = right ? 0 : w - 1;
      run(dstAt(i, j), offsetAt(i, j), right ? source.columnStep : -source.columnStep, static_cast<size_t>(w));
    }
  } else if (canvas.yStep == 1 || canvas.yStep == -1) {
    // A turned screen: logical columns are physical rows.
    const bool down = canvas.yStep == 1;
    // Each logical column is one run of h pixels stepping through source rows; with yStep −1 it
    // starts at the bottom row and reads upwards.
    for (ptrdiff_t i = 0; i < w; ++i) {
      const ptrdiff_t j = down ? 0 : h - 1;
      run(dstAt(i, j), offsetAt(i, j), down ? source.rowStep : -source.rowStep, static_cast<size_t>(h));
    }
  } else {
    // Any other layout falls back to runs of a single pixel.
    for (ptrdiff_t j = 0; j < h; ++j) {
      for (ptrdiff_t i = 0; i < w; ++i) run(dstAt(i, j), offsetAt(i, j), 1, 1);
    }
  }
}

enum class RuleKind { kNothing, kCopy, kBlend, kKeyCopy, kKeyBlend, kCover, kCoverKey };

struct RuleChoice {
  RuleKind kind = RuleKind::kNothing;
  uint32_t weight = 0;  // the alpha for the coverage rules
  // The source's top-left pixel, read only by the key rules.
  uint16_t key = 0;
};

// Any other mode leaves the rule kNothing, so the blit draws nothing.
bool IsListedMode(uint32_t mode) {
  return mode == BLIT_BLEND || mode == BLIT_KEY || mode == BLIT_COVERKEY || mode == SRCCOPY;
}

// One weight for every pixel. BLIT_COVERKEY without coverage keys like BLIT_KEY.
RuleChoice UniformRule(uint32_t mode, uint32_t weight, uint16_t key) {
  // SRCCOPY copies whatever the alpha, even zero.
  if (mode == SRCCOPY) return {RuleKind::kCopy};
  if (!IsListedMode(mode) || weight == 0) return {};
  // At full alpha a blend is a plain copy.
  if (mode == BLIT_BLEND) return {weight == kOpaque ? RuleKind::kCopy : RuleKind::kBlend, weight};
  // BLIT_KEY and BLIT_COVERKEY both become key rules: a copy at full alpha, a blend below it.
  return {weight == kOpaque ? RuleKind::kKeyCopy : RuleKind::kKeyBlend, weight, key};
}

// Each pixel weighed by its coverage times alpha.
RuleChoice CoverageRule(uint32_t mode, uint32_t alpha, uint16_t key) {
  // With coverage, every listed mode, SRCCOPY included, weighs by coverage; only BLIT_COVERKEY
  // also keys.
  if (!IsListedMode(mode) || alpha == 0) return {};
  return {mode == BLIT_COVERKEY ? RuleKind::kCoverKey : RuleKind::kCover, alpha, key};
}

bool UsesCoverage(RuleKind kind) { return kind == RuleKind::kCover || kind == RuleKind::kCoverKey; }

void Draw(const Canvas& canvas, SourceView source, const Area& area, const RuleChoice& choice,
          PixelFormat format) {
  // Dropping coverage for the uniform rules keeps DrawRun from gathering weights that no rule
  // reads.
  if (!UsesCoverage(choice.kind)) source.coverage = nullptr;
  const uint32_t weight = choice.weight;
  const uint16_t key = choice.key;
  switch (choice.kind) {
    case RuleKind::kNothing:
      return;
    case RuleKind::kCopy:
      // Each case gives Walk its own lambda, so the rule is chosen once per blit rather than once
      // per pixel.
      return Walk(canvas, source, area,
                  [](uint16_t* d, const uint16_t* s, const uint8_t*, size_t n) { runs::Copy(d, s, n); });
    case RuleKind::kBlend:
      return Walk(canvas, source, area, [=](uint16_t* d, const uint16_t* s, const uint8_t*, size_t n) {
        runs::Blend(format, d, s, n, weight);
      });
    case RuleKind::kKeyCopy:
      return Walk(canvas, source, area,
                  [=](uint16_t* d, const uint16_t* s, const uint8_t*, size_t n) { runs::KeyCopy(d, s, n, key); });
    case RuleKind::kKeyBlend:
      return Walk(canvas, source, area, [=](uint16_t* d, const uint16_t* s, const uint8_t*, size_t n) {
        runs::KeyBlend(format, d, s, n, key, weight);
      });
    case RuleKind::kCover:
      return Walk(canvas, source, area, [=](uint16_t* d, const uint16_t* s, const uint8_t* c, size_t n) {
        runs::Cover(format, d, s, c, n, weight);
      });
    case RuleKind::kCoverKey:
      return Walk(canvas, source, area, [=](uint16_t* d, const uint16_t* s, const uint8_t* c, size_t n) {
        runs::CoverKey(format, d, s, c, n, weight, key);
      });
  }
}

SourceView ViewOf(const Surface& src) {
  // Row step is the width and column step 1, so both planes are taken as unpadded and row-major.
  return {src.pixels().data(), src.HasCoverage() ? src.coverage().data() : nullptr, src.width(), 1};
}

// Both surfaces have coverage, or only the destination: the destination's coverage receives the
// weight of every pixel drawn.
void DrawKeepingCoverage(PixelFormat format, Surface& dst, const Surface& src, const Area& area, uint32_t alpha) {
  const uint16_t key = src.pixels()[0];
  const bool sourceCoverage = src.HasCoverage();
  for (int j = 0; j < area.height; ++j) {
    uint16_t* d = dst.Row(area.dstY + j) + area.dstX;
    uint8_t* dc = dst.CoverageRow(area.dstY + j) + area.dstX;
    const uint16_t* s = src.Row(area.srcY + j) + area.srcX;
    const uint8_t* sc = sourceCoverage ? src.CoverageRow(area.srcY + j) + area.srcX : nullptr;
    for (int i = 0; i < area.width; ++i) {
      uint32_t weight = alpha;
      if (sourceCoverage) {
        // The weight is coverage × alpha >> 5; e.g. coverage 16 at alpha 32 gives 16, and coverage
        // 0 skips the pixel.
        weight = (sc[i] * alpha) >> 5;
      } else if (s[i] == key) {
        weight = 0;
      }
      // A skipped pixel keeps both its colour and its coverage.
      if (weight == 0) continue;
      d[i] = format.Blend(s[i], d[i], weight);
      // The coverage is replaced by this pixel's weight, not combined with the value it held.
      dc[i] = static_cast<uint8_t>(weight);
    }
  }
}

}  // namespace

// Returns false only for a source without pixels; a fully clipped area still returns true. A width
// or height of 0 means the source's full size.
bool Blit(Display& display, const Surface& src, int x, int y, int w, int h, int srcX, int srcY, uint32_t mode,
          int alpha) {
  if (!src.HasPixels()) return false;
  const Canvas canvas = CanvasOf(display);
  const auto area = Clip(x, y, w == 0 ? src.width() : w, h == 0 ? src.height() : h, srcX, srcY, src.width(),
                         src.height(), canvas);
  if (!area) return true;
  const uint32_t weight = ClampWeight(alpha);
  const uint16_t key = src.pixels()[0];
  const RuleChoice rule = src.HasCoverage() ? CoverageRule(mode, weight, key) : UniformRule(mode, weight, key);
  Draw(canvas, ViewOf(src), *area, rule, display.pixelFormat());
  return true;
}

// Column 0 of the source is stretched across w: with column step 0, each destination row repeats
// the source pixel of its own row.
bool StretchColumn(Display& display, const Surface& src, int x, int y, int w, int h, uint32_t mode, int alpha) {
  if (!src.HasPixels()) return false;
  const Canvas canvas = CanvasOf(display);
  // The strip is as wide as it is asked to be; only its rows limit the height.
  const auto area = Clip(x, y, w, h == 0 ? src.height() : h, 0, 0, std::numeric_limits<int>::max(),
                         src.height(), canvas);
  if (!area) return true;
  const uint32_t alphaWeight = ClampWeight(alpha);
  const uint16_t key = src.pixels()[0];
  RuleChoice rule;
  if (!src.HasCoverage()) {
    rule = UniformRule(mode, alphaWeight, key);
  } else if (IsListedMode(mode)) {
    // The whole strip takes one weight, from the coverage at column 0 of its first drawn row;
    // every listed mode other than BLIT_COVERKEY then blends, SRCCOPY included.
    const uint32_t weight = (src.coverage()[static_cast<size_t>(area->srcY) * src.width()] * alphaWeight) >> 5;
    rule = UniformRule(mode == BLIT_COVERKEY ? BLIT_KEY : BLIT_BLEND, weight, key);
  }
  Draw(canvas, {src.pixels().data(), nullptr, src.width(), 0}, *area, rule, display.pixelFormat());
  return true;
}

bool BlitToSurface(PixelFormat format, Surface& dst, const Surface& src, int x, int y, int w, int h, int srcX,
                   int srcY, uint32_t mode, int alpha) {
  if (!src.HasPixels()) return false;
  // A surface drawn onto itself goes through a copy, so overlapping runs read the pixels as they
  // were before the blit.
  if (&dst == &src) {
    const Surface copy = src;
    return BlitToSurface(format, dst, copy, x, y, w, h, srcX, srcY, mode, alpha);
  }
  const Canvas canvas = CanvasOf(dst);
  const auto area = Clip(x, y, w == 0 ? src.width() : w, h == 0 ? src.height() : h, srcX, srcY, src.width(),
                         src.height(), canvas);
  // Unlisted modes draw nothing onto a surface either.
  if (!area || !IsListedMode(mode)) return true;
  const uint32_t weight = ClampWeight(alpha);
  // A destination with coverage takes the per-pixel path that records weights.
  if (dst.HasCoverage()) {
    DrawKeepingCoverage(format, dst, src, *area, weight);
    return true;
  }
  const uint16_t key = src.pixels()[0];
  // A source with coverage always weighs by coverage here, BLIT_COVERKEY included, and no key is
  // applied.
  const RuleChoice rule = src.HasCoverage() ? RuleChoice{weight == 0 ? RuleKind::kNothing : RuleKind::kCover, weight}
                                            : UniformRule(mode, weight, key);
  Draw(canvas, ViewOf(src), *area, rule, format);
  return true;
}

}  // namespace mivo
