// Visiting a rectangle of a possibly turned canvas as runs of contiguous pixels, which is how every
// blit reaches its per-pixel rule. Used by the blits only.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>

#include "pixels/ColumnGather.h"
#include "pixels/PixelRuns.h"

namespace mivo::walk {

// Where logical pixels live: logical (x, y) is origin + x × xStep + y × yStep.
struct Canvas {
  uint16_t* origin;
  ptrdiff_t xStep;
  ptrdiff_t yStep;
  int width;
  int height;
};

// Source pixel (i, j) of an area is pixels[(srcY + j) × rowStep + (srcX + i) × columnStep]; a
// stretched strip has column step 0.
struct SourceView {
  const uint16_t* pixels;
  const uint8_t* coverage;  // null when the rule does not weigh by coverage
  ptrdiff_t rowStep;
  ptrdiff_t columnStep;
};

struct Area {
  int dstX;
  int dstY;
  int srcX;
  int srcY;
  int width;
  int height;
};

// Clipped to the source and the canvas; the area's width and height are then positive.
std::optional<Area> Clip(int x, int y, int w, int h, int srcX, int srcY, int64_t srcWidth, int64_t srcHeight,
                         const Canvas& canvas);

// A rule draws a run of count source pixels (and their coverage, when it weighs by coverage) onto
// count contiguous destination pixels.
constexpr size_t kGatherChunk = 256;

// The rules that only copy or key: a stretched copy is a fill, and both turn their columns straight
// onto the screen.
struct CopyRule {
  void operator()(uint16_t* d, const uint16_t* s, const uint8_t*, size_t n) const { runs::Copy(d, s, n); }
};
struct KeyCopyRule {
  void operator()(uint16_t* d, const uint16_t* s, const uint8_t*, size_t n) const { runs::KeyCopy(d, s, n, key); }
  uint16_t key;
};

template <typename Rule>
inline void DrawRun(const Rule& rule, uint16_t* dst, const uint16_t* src, const uint8_t* coverage, ptrdiff_t step,
                    size_t count) {
  if (step == 1) {
    rule(dst, src, coverage, count);
    return;
  }
  if constexpr (std::is_same_v<Rule, CopyRule>) {
    if (step == 0) return runs::Fill(dst, count, *src);
  }
  uint16_t pixels[kGatherChunk];
  uint8_t weights[kGatherChunk];
  if (step == 0) {
    // One pixel stretched: every chunk is the same, so it is laid out once.
    const size_t n = std::min(kGatherChunk, count);
    runs::Fill(pixels, n, *src);
    if (coverage != nullptr) std::fill_n(weights, n, *coverage);
    for (size_t done = 0; done < count; done += kGatherChunk)
      rule(dst + done, pixels, coverage != nullptr ? weights : nullptr, std::min(kGatherChunk, count - done));
    return;
  }
  // The source runs backwards: gather it.
  for (size_t done = 0; done < count; done += kGatherChunk) {
    const size_t n = std::min(kGatherChunk, count - done);
    const ptrdiff_t start = static_cast<ptrdiff_t>(done) * step;
    for (size_t k = 0; k < n; ++k) pixels[k] = src[start + static_cast<ptrdiff_t>(k) * step];
    if (coverage != nullptr) {
      for (size_t k = 0; k < n; ++k) weights[k] = coverage[start + static_cast<ptrdiff_t>(k) * step];
    }
    rule(dst + done, pixels, coverage != nullptr ? weights : nullptr, n);
  }
}

// Logical (i, j) of the area in the destination, and in the source as an offset.
struct AreaMap {
  uint16_t* DstAt(ptrdiff_t i, ptrdiff_t j) const {
    return canvas.origin + (area.dstX + i) * canvas.xStep + (area.dstY + j) * canvas.yStep;
  }
  ptrdiff_t SrcAt(ptrdiff_t i, ptrdiff_t j) const {
    return (area.srcY + j) * source.rowStep + (area.srcX + i) * source.columnStep;
  }
  const Canvas& canvas;
  const SourceView& source;
  const Area& area;
};

// Logical rows are physical rows, forwards or backwards.
template <typename Rule>
inline void WalkRows(const AreaMap& map, const Rule& rule) {
  const bool forwards = map.canvas.xStep == 1;
  const ptrdiff_t w = map.area.width, first = forwards ? 0 : w - 1;
  const ptrdiff_t step = forwards ? map.source.columnStep : -map.source.columnStep;
  // Rows that follow each other in both the source and the destination make one run.
  const bool joined = forwards && map.source.columnStep == 1 && map.source.rowStep == w && map.canvas.yStep == w;
  const ptrdiff_t count = joined ? w * map.area.height : w;
  for (ptrdiff_t j = 0; j < map.area.height; j += joined ? map.area.height : 1) {
    const ptrdiff_t offset = map.SrcAt(first, j);
    DrawRun(rule, map.DstAt(first, j), map.source.pixels + offset,
            map.source.coverage ? map.source.coverage + offset : nullptr, step, static_cast<size_t>(count));
  }
}

// A turned screen: logical columns are physical rows, so the source is read down its columns, a band
// of rows and a few columns at a time, turned in blocks. Long runs keep the rules' cost per run
// small (a 480-pixel row is two runs), and 16 columns keep a band's gathered pixels and weights
// (24 KB) in the first-level cache beside the source rows they come from.
constexpr size_t kBandRows = 256;
constexpr size_t kBandColumns = 16;

template <typename Rule>
inline bool GatherStraightToScreen(const AreaMap& map, const Rule& rule, const uint16_t* from, ColumnBlock block,
                                   uint16_t* firstRun) {
  if constexpr (std::is_same_v<Rule, CopyRule> || std::is_same_v<Rule, KeyCopyRule>) {
    if (map.source.columnStep == 0) return false;
    block.outStep = map.canvas.xStep;
    if constexpr (std::is_same_v<Rule, KeyCopyRule>) {
      block.keyed = true;
      block.key = rule.key;
    }
    GatherColumns(from, block, firstRun);
    return true;
  } else {
    return false;
  }
}

template <typename Rule>
inline void WalkColumns(const AreaMap& map, const Rule& rule) {
  const SourceView& source = map.source;
  const bool down = map.canvas.yStep == 1;
  const bool stretched = source.columnStep == 0;  // every column is the same strip
  uint16_t pixels[kBandColumns * kBandRows];
  uint8_t weights[kBandColumns * kBandRows];
  const auto w = static_cast<size_t>(map.area.width), h = static_cast<size_t>(map.area.height);
  for (size_t band = 0; band < h; band += kBandRows) {
    const size_t rows = std::min(kBandRows, h - band);
    const auto lowest = static_cast<ptrdiff_t>(down ? band : band + rows - 1);  // the runs start there
    for (size_t i0 = 0; i0 < w; i0 += stretched ? w : kBandColumns) {
      const size_t columns = stretched ? 1 : std::min(kBandColumns, w - i0);
      const ptrdiff_t offset = map.SrcAt(static_cast<ptrdiff_t>(i0), static_cast<ptrdiff_t>(band));
      const ColumnBlock block{columns, rows, source.rowStep, !down, static_cast<ptrdiff_t>(kBandRows)};
      uint16_t* firstRun = map.DstAt(static_cast<ptrdiff_t>(i0), lowest);
      if (GatherStraightToScreen(map, rule, source.pixels + offset, block, firstRun)) continue;
      GatherColumns(source.pixels + offset, block, pixels);
      if (source.coverage != nullptr) GatherColumns(source.coverage + offset, block, weights);
      const size_t end = stretched ? w : i0 + columns;
      for (size_t i = i0; i < end; ++i) {
        const size_t at = stretched ? 0 : (i - i0) * kBandRows;
        rule(map.DstAt(static_cast<ptrdiff_t>(i), lowest), pixels + at,
             source.coverage != nullptr ? weights + at : nullptr, rows);
      }
    }
  }
}

// Any other layout, pixel by pixel.
template <typename Rule>
inline void WalkPixels(const AreaMap& map, const Rule& rule) {
  for (ptrdiff_t j = 0; j < map.area.height; ++j) {
    for (ptrdiff_t i = 0; i < map.area.width; ++i) {
      const ptrdiff_t offset = map.SrcAt(i, j);
      rule(map.DstAt(i, j), map.source.pixels + offset, map.source.coverage ? map.source.coverage + offset : nullptr,
           1);
    }
  }
}

// Visits the area as runs that are contiguous and ascending in the destination, whichever way the
// canvas is turned, so that the rules always work on plain arrays.
template <typename Rule>
inline void Walk(const Canvas& canvas, const SourceView& source, const Area& area, const Rule& rule) {
  const AreaMap map{canvas, source, area};
  if (canvas.xStep == 1 || canvas.xStep == -1) {
    WalkRows(map, rule);
  } else if (canvas.yStep == 1 || canvas.yStep == -1) {
    WalkColumns(map, rule);
  } else {
    WalkPixels(map, rule);
  }
}

}  // namespace mivo::walk
