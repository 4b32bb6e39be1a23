#include "pixels/Warp.h"

#include <algorithm>
#include <cstring>

#include "pixels/PixelRuns.h"

namespace mivo {

namespace {

inline constexpr uint32_t kReflectionLevel = 20;

// One line of the result (a row or a column) and the source line it shows. Positions along both
// are pixel indices; the result line is drawn from first to last inclusive, cut to [0, limit).
struct LineSpan {
  uint16_t* start;
  ptrdiff_t step;
  int limit;
};

struct SourceLine {
  const uint16_t* start;
  ptrdiff_t step;
  int64_t size;
};

void SampleLine(const LineSpan& to, int64_t first, int64_t last, const SourceLine& from) {
  const int64_t count = last - first + 1;
  if (count <= 0) return;
  const int64_t step = (from.size << 8) / count;
  const int64_t begin = std::max<int64_t>(first, 0), end = std::min<int64_t>(last + 1, to.limit);
  for (int64_t position = begin; position < end; ++position) {
    const int64_t sample = ((position - first) * step) >> 8;
    to.start[position * to.step] = from.start[sample * from.step];
  }
}

struct Corners {
  int64_t x1, y1, x2, y2, x3, y3, x4, y4;
};

// Top and bottom edges horizontal: rows 0..n−1, each sampling one source row.
void WarpRows(Surface& dst, const Surface& src, const Corners& c, int64_t rows) {
  const int64_t left = ((c.x3 - c.x1) << 8) / rows;
  const int64_t right = ((c.x4 - c.x2) << 8) / rows;
  const int64_t down = (int64_t{src.height()} << 8) / rows;
  for (int64_t i = 0; i < rows; ++i) {
    const SourceLine from{src.Row(static_cast<int>((i * down) >> 8)), 1, src.width()};
    SampleLine({dst.Row(static_cast<int>(i)), 1, dst.width()}, c.x1 + ((i * left) >> 8), c.x2 + ((i * right) >> 8),
               from);
  }
}

// Side edges vertical: columns 0..W−1, each sampling one source column.
void WarpColumns(Surface& dst, const Surface& src, const Corners& c, int64_t rows) {
  const int64_t columns = dst.width();
  const int64_t top = ((c.y2 - c.y1) << 8) / columns;
  const int64_t bottom = ((c.y4 - c.y3) << 8) / columns;
  const int64_t across = (int64_t{src.width()} << 8) / columns;
  for (int64_t i = 0; i < columns; ++i) {
    const SourceLine from{src.pixels().data() + ((i * across) >> 8), src.width(), src.height()};
    SampleLine({dst.pixels().data() + i, dst.width(), static_cast<int>(rows)}, c.y1 + ((i * top) >> 8),
               c.y3 + ((i * bottom) >> 8), from);
  }
}

// Row edge + r is row edge − 1 − r darkened: the picture mirrored under its bottom edge. The
// background around a slanted edge stays the background, so that a keyed draw leaves it out under the
// picture as well as beside it.
void AddReflection(PixelFormat format, Surface& dst, int edge, int rows, uint16_t background) {
  const auto width = static_cast<size_t>(dst.width());
  for (int r = 0; r < rows; ++r) {
    uint16_t* to = dst.Row(edge + r);
    const uint16_t* from = dst.Row(edge - 1 - r);
    runs::Scale(format, to, from, width, kReflectionLevel);
    for (size_t x = 0; x < width; ++x) {
      if (from[x] == background) to[x] = background;
    }
  }
}

}  // namespace

bool Warp(PixelFormat format, Surface& dst, const Surface& src, int x1, int y1, int x2, int y2, int x3, int y3, int x4,
          int y4, uint8_t fillByte, bool reflection) {
  if (!src.HasPixels()) return false;
  const bool rowWise = y1 == y2 && y3 == y4;
  const bool columnWise = x1 == x3 && x2 == x4;
  const int width = std::max({x1, x2, x3, x4});
  const int height = std::max({y1, y2, y3, y4});
  if (!(rowWise || columnWise) || width <= 0 || height <= 0) return false;
  if (&dst == &src) {
    const Surface original = src;
    return Warp(format, dst, original, x1, y1, x2, y2, x3, y3, x4, y4, fillByte, reflection);
  }
  // The edge rows run from 0 to height inclusive; the buffer holds that last row too.
  const int rows = height + 1;
  const int reflectionRows = reflection ? rows / 2 : 0;
  if (!dst.Reshape(width, rows + reflectionRows, false)) return false;
  std::memset(dst.pixels().data(), fillByte, dst.pixels().size_bytes());
  const Corners corners{x1, y1, x2, y2, x3, y3, x4, y4};
  if (rowWise) {
    WarpRows(dst, src, corners, rows);
  } else {
    WarpColumns(dst, src, corners, rows);
  }
  AddReflection(format, dst, height, reflectionRows, static_cast<uint16_t>(fillByte * 0x0101));
  dst.Reshape(width, height + reflectionRows, false);
  dst.pixels()[0] = static_cast<uint16_t>(fillByte * 0x0101);
  return true;
}

}  // namespace mivo
