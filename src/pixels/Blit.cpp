/*
 * Draws a surface onto the display's back buffer or onto another surface. Each entry point clips
 * the request, then picks one rule from the mode, the alpha and whether the source has coverage.
 * It hands that rule, with the canvas and the source layout, to the area walk. A destination
 * surface with its own coverage bypasses the walk: it is drawn pixel by pixel, recording each
 * weight.
 */
#include "pixels/Blit.h"

#include <limits>

#include "pixels/AreaWalk.h"
#include "pixels/PixelRuns.h"

namespace mivo {

namespace {

using walk::Area;
using walk::Canvas;
using walk::Clip;
using walk::CopyRule;
using walk::KeyCopyRule;
using walk::SourceView;
using walk::Walk;

// The logical origin and steps come from the display, so the walk follows whatever turn the screen
// has.
Canvas CanvasOf(Display& display) {
  return {display.backBuffer().data() + display.logicalOrigin(), display.logicalXStep(), display.logicalYStep(),
          display.logicalWidth(), display.logicalHeight()};
}

Canvas CanvasOf(Surface& surface) {
  return {surface.pixels().data(), 1, surface.width(), surface.width(), surface.height()};
}

enum class RuleKind { kNothing, kCopy, kBlend, kKeyCopy, kKeyBlend, kCover, kCoverKey };

struct RuleChoice {
  RuleKind kind = RuleKind::kNothing;
  uint32_t weight = 0;  // the alpha for the coverage rules
  uint16_t key = 0;
};

// Any mode outside these four draws nothing, in every entry point.
bool IsListedMode(uint32_t mode) {
  return mode == BLIT_BLEND || mode == BLIT_KEY || mode == BLIT_COVERKEY || mode == SRCCOPY;
}

// One weight for every pixel. BLIT_COVERKEY without coverage keys like BLIT_KEY.
RuleChoice UniformRule(uint32_t mode, uint32_t weight, uint16_t key) {
  if (mode == SRCCOPY) return {RuleKind::kCopy};
  if (!IsListedMode(mode) || weight == 0) return {};
  // An opaque blend is a plain copy, which the walk can do as a copy or a fill.
  if (mode == BLIT_BLEND) return {weight == kOpaque ? RuleKind::kCopy : RuleKind::kBlend, weight};
  // Both BLIT_KEY and BLIT_COVERKEY land here; fully opaque keying skips blending and only leaves
  // key pixels untouched.
  return {weight == kOpaque ? RuleKind::kKeyCopy : RuleKind::kKeyBlend, weight, key};
}

// Each pixel weighed by its coverage times alpha.
RuleChoice CoverageRule(uint32_t mode, uint32_t alpha, uint16_t key) {
  if (!IsListedMode(mode) || alpha == 0) return {};
  // BLIT_BLEND, BLIT_KEY and SRCCOPY all become the plain coverage rule, so only BLIT_COVERKEY
  // checks the key.
  return {mode == BLIT_COVERKEY ? RuleKind::kCoverKey : RuleKind::kCover, alpha, key};
}

bool UsesCoverage(RuleKind kind) { return kind == RuleKind::kCover || kind == RuleKind::kCoverKey; }

void Draw(const Canvas& canvas, SourceView source, const Area& area, const RuleChoice& choice, PixelFormat format) {
  // Clearing coverage for rules that ignore it stops the walks from gathering weights they would
  // not read.
  if (!UsesCoverage(choice.kind)) source.coverage = nullptr;
  const uint32_t weight = choice.weight;
  const uint16_t key = choice.key;
  switch (choice.kind) {
    case RuleKind::kNothing:
      return;
    case RuleKind::kCopy:
      return Walk(canvas, source, area, CopyRule{});
    case RuleKind::kBlend:
      return Walk(canvas, source, area, [=](uint16_t* d, const uint16_t* s, const uint8_t*, size_t n) {
        runs::Blend(format, d, s, n, weight);
      });
    case RuleKind::kKeyCopy:
      return Walk(canvas, source, area, KeyCopyRule{key});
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
  return {src.pixels().data(), src.HasCoverage() ? src.coverage().data() : nullptr, src.width(), 1};
}

// Both surfaces have coverage, or only the destination: the destination's coverage receives the
// weight of every pixel drawn.
void DrawKeepingCoverage(PixelFormat format, Surface& dst, const Surface& src, const Area& area, uint32_t alpha) {
  // The key is the source's top-left pixel; it only matters when the source has no coverage.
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
        weight = CoverageWeight(sc[i], alpha);
      } else if (s[i] == key) {
        weight = 0;
      }
      if (weight == 0) continue;
      d[i] = format.Blend(s[i], d[i], weight);
      // With no source coverage, every drawn pixel records alpha itself.
      dc[i] = static_cast<uint8_t>(weight);
    }
  }
}

}  // namespace

bool Blit(Display& display, const Surface& src, int x, int y, int w, int h, int srcX, int srcY, uint32_t mode,
          int alpha) {
  if (!src.HasPixels()) return false;
  const Canvas canvas = CanvasOf(display);
  const auto area =
      Clip(x, y, w == 0 ? src.width() : w, h == 0 ? src.height() : h, srcX, srcY, src.width(), src.height(), canvas);
  if (!area) return true;
  const uint32_t weight = ClampWeight(alpha);
  const uint16_t key = src.pixels()[0];
  const RuleChoice rule = src.HasCoverage() ? CoverageRule(mode, weight, key) : UniformRule(mode, weight, key);
  Draw(canvas, ViewOf(src), *area, rule, display.pixelFormat());
  return true;
}

bool StretchColumn(Display& display, const Surface& src, int x, int y, int w, int h, uint32_t mode, int alpha) {
  if (!src.HasPixels()) return false;
  const Canvas canvas = CanvasOf(display);
  // The strip is as wide as it is asked to be; only its rows limit the height.
  const auto area =
      Clip(x, y, w, h == 0 ? src.height() : h, 0, 0, std::numeric_limits<int>::max(), src.height(), canvas);
  if (!area) return true;
  const uint32_t alphaWeight = ClampWeight(alpha);
  const uint16_t key = src.pixels()[0];
  RuleChoice rule;
  if (!src.HasCoverage()) {
    rule = UniformRule(mode, alphaWeight, key);
  } else if (IsListedMode(mode)) {
    // The coverage of the first visible strip row (area->srcY, column 0) times alpha weighs every
    // pixel, so the draw becomes a uniform one.
    const uint32_t weight = CoverageWeight(src.coverage()[static_cast<size_t>(area->srcY) * src.width()], alphaWeight);
    // BLIT_COVERKEY keys as BLIT_KEY; BLIT_BLEND, BLIT_KEY and SRCCOPY all blend by that weight,
    // and BLIT_KEY loses its key.
    rule = UniformRule(mode == BLIT_COVERKEY ? BLIT_KEY : BLIT_BLEND, weight, key);
  }
  // Column step 0 makes every column of a row read the same strip pixel.
  Draw(canvas, {src.pixels().data(), nullptr, src.width(), 0}, *area, rule, display.pixelFormat());
  return true;
}

bool BlitToSurface(PixelFormat format, Surface& dst, const Surface& src, int x, int y, int w, int h, int srcX, int srcY,
                   uint32_t mode, int alpha) {
  if (!src.HasPixels()) return false;
  // Drawing a surface onto itself reads from a copy, so pixels already written are not read back
  // as source.
  if (&dst == &src) {
    const Surface copy = src;
    return BlitToSurface(format, dst, copy, x, y, w, h, srcX, srcY, mode, alpha);
  }
  const Canvas canvas = CanvasOf(dst);
  const auto area =
      Clip(x, y, w == 0 ? src.width() : w, h == 0 ? src.height() : h, srcX, srcY, src.width(), src.height(), canvas);
  if (!area || !IsListedMode(mode)) return true;
  const uint32_t weight = ClampWeight(alpha);
  // With destination coverage the mode no longer matters beyond being listed: every mode weighs by
  // alpha or source coverage, and keys only when the source lacks coverage.
  if (dst.HasCoverage()) {
    DrawKeepingCoverage(format, dst, src, *area, weight);
    return true;
  }
  const uint16_t key = src.pixels()[0];
  // A coverage source ignores the key here whatever the mode, and alpha 0 draws nothing.
  const RuleChoice rule = src.HasCoverage() ? RuleChoice{weight == 0 ? RuleKind::kNothing : RuleKind::kCover, weight}
                                            : UniformRule(mode, weight, key);
  Draw(canvas, ViewOf(src), *area, rule, format);
  return true;
}

}  // namespace mivo
