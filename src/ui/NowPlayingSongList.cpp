/*
 * Lays out, scrolls and draws the album's song rows. SetRows resets the row caches, the pressed
 * row and the offset; SetListGeometry then derives the scroll range and thumb length, and
 * SetViewport places the rows, both needed before RowAt or Draw give sensible results. ScrollBy
 * moves the offset within the hard limits while the finger or inertia acts, and Settle pulls it
 * back into range afterwards. Draw renders each row's texts the first time the row is visible and
 * caches them.
 */
#include "ui/NowPlayingSongList.h"

#include <algorithm>

#include "pixels/Blit.h"
#include "pixels/Fills.h"
#include "platform/DebugLog.h"
#include "platform/Format.h"

namespace mivo {

namespace {

constexpr int kRowsShortOfScrolling = 3;
constexpr int kIndicatorViewportUnits = 92;
constexpr int kTextLeftUnits = 6;
constexpr int kMarkerGapUnits = 2;
constexpr int kIndicatorUnits = 5;
constexpr int kHighlightAlpha = 18;
constexpr int kIndicatorAlpha = 16;
constexpr size_t kRowTextCapacity = 300;
constexpr ColourRef kRowTextColour = 0x00FFFFFF;
constexpr ColourRef kRowBackground = 0x00000000;

}  // namespace

void NowPlayingSongList::SetRows(std::vector<RowEntry> rows) {
  rows_ = std::move(rows);
  rendered_.assign(rows_.size(), Rendered{});
  pressedRow_ = -1;
  offset_ = 0;
}

void NowPlayingSongList::SetListGeometry(int count, int screenHeight, int rowHeight, int unit) {
  rowHeight_ = std::max(rowHeight, 1);
  screenHeight_ = screenHeight;
  // Example: 20 rows of 30 on a 320-high screen give 160 − 600 = −440.
  minimum_ = screenHeight / 2 - count * rowHeight_;
  DebugLine(u"nF=%d mc=%d", count, minimum_);
  // Example: 320 / 30 − 3 = 7, so 7 or more rows scroll. Without scrolling the range collapses to
  // 0, so ScrollBy refuses and Settle pulls back to 0.
  scrolls_ = count >= screenHeight / rowHeight_ - kRowsShortOfScrolling;
  if (!scrolls_) {
    minimum_ = hardLimit_ = overscroll_ = thumbLength_ = 0;
    offset_ = 0;
    return;
  }
  overscroll_ = screenHeight / 4;
  // Continuing the example, overscroll is 80 and the hard limit is −440 − 80 = −520.
  hardLimit_ = minimum_ - screenHeight / 4;
  const int viewport = std::max(screenHeight - (kIndicatorViewportUnits * unit), 1);
  const int content = std::max(count * rowHeight_, 1);
  // The thumb is viewport² / content, computed in 64 bits so the square cannot overflow, but never
  // shorter than half a row. With unit 1: (320 − 92)² / 600 = 51984 / 600 = 86.
  thumbLength_ = std::max(rowHeight_ / 2, static_cast<int>(int64_t{viewport} * viewport / content));
  offset_ = std::clamp(offset_, minimum_, 0);
}

void NowPlayingSongList::SetViewport(int top, int bottom, int width) {
  top_ = top;
  bottom_ = bottom;
  width_ = width;
}

int NowPlayingSongList::RowAt(int x, int y) const {
  if (x < 0 || x >= width_ || y < top_ || y >= bottom_) return -1;
  // Integer division truncates toward zero, so a point above row 0 (offset pulled past 0) would
  // give index 0. The sign check below rejects it: offset 20 and y = top + 5 gives −15 → −1.
  const int index = (y - top_ - offset_) / rowHeight_;
  return y - top_ - offset_ >= 0 && index < count() ? index : -1;
}

bool NowPlayingSongList::ScrollBy(int delta) {
  if (!scrolls_ || delta == 0) return false;
  const int before = offset_;
  // A positive delta (finger moving up) lowers the offset, so the content rises.
  offset_ = std::clamp(offset_ - delta, hardLimit_, overscroll_);
  return offset_ != before;
}

void NowPlayingSongList::Settle() {
  // Example: offset 60 with range [−440, 0] gives gap −60. The steps are −30, −15, −7, and so on,
  // down to −1.
  const int target = std::clamp(offset_, minimum_, 0);
  const int gap = target - offset_;
  if (gap == 0) return;
  // Half the way each frame, at least a pixel, so it lands exactly on the end.
  const int step = gap / 2 != 0 ? gap / 2 : gap;
  offset_ += step;
}

void NowPlayingSongList::RenderRow(TextDrawing& drawing, const Font& font, int index) {
  Rendered& r = rendered_[static_cast<size_t>(index)];
  // Marked done before rendering, so a failed render is not retried on every frame.
  r.done = true;
  const RowEntry& row = rows_[static_cast<size_t>(index)];
  const std::u16string text = platform::FormatString(kRowTextCapacity, u"%d. %s", row.tag, row.text);
  if (!RenderTextWithFont(drawing, r.text, font, kRowTextColour, text, DT_SINGLELINE | DT_WORD_ELLIPSIS, 0, 0, 0,
                          kRowBackground, false, 0))
    r.text.MarkEmpty();
  const std::u16string time = FormatTime(row.value);
  // A row with no time gets an empty surface, and its title may then run almost to the right edge.
  if (time.empty() || !RenderTextWithFont(drawing, r.time, font, kRowTextColour, time, DT_SINGLELINE, 0, 0, 0,
                                          kRowBackground, false, 0))
    r.time.MarkEmpty();
}

void NowPlayingSongList::Draw(Display& display, TextDrawing& drawing, const SongListLook& look, int current, int dx,
                              bool indicator) {
  if (rows_.empty() || bottom_ <= top_) return;
  const int u = look.unit;
  const int markerWidth = look.playingMarker ? look.playingMarker->width() : 0;
  const int textLeft = dx + kTextLeftUnits * u + markerWidth + kMarkerGapUnits * u;
  // Skips the rows scrolled above the viewport. When the offset is positive, drawing starts at row
  // 0.
  const int first = std::max(-offset_ / rowHeight_, 0);
  for (int i = first; i < count(); ++i) {
    const int y = top_ + offset_ + i * rowHeight_;
    if (y >= bottom_) break;
    if (y + rowHeight_ <= top_) continue;
    if (!rendered_[static_cast<size_t>(i)].done) RenderRow(drawing, look.font, i);
    const Rendered& r = rendered_[static_cast<size_t>(i)];
    if (i == pressedRow_) FillColourRect(display, look.highlightColour, dx, y, dx + width_, y + rowHeight_, kHighlightAlpha);
    int timeLeft = dx + width_ - kTextLeftUnits * u;
    if (r.time.HasPixels()) {
      timeLeft -= r.time.width();
      Blit(display, r.time, timeLeft, y + (rowHeight_ - r.time.height()) / 2, 0, 0, 0, 0, BLIT_KEY, kOpaque);
    }
    if (r.text.HasPixels()) {
      // The title is clipped to the space between its left edge and the time, less a margin.
      const int room = std::max(timeLeft - kTextLeftUnits * u - textLeft, 0);
      Blit(display, r.text, textLeft, y + (rowHeight_ - r.text.height()) / 2, std::min(room, r.text.width()), 0, 0, 0,
           BLIT_KEY, kOpaque);
    }
    if (i == current && look.playingMarker && look.playingMarker->HasPixels()) {
      const Surface& marker = *look.playingMarker;
      Blit(display, marker, dx + kTextLeftUnits * u, y + (rowHeight_ - marker.height()) / 2, 0, 0, 0, 0, BLIT_BLEND,
           kOpaque);
    }
    DrawHLine(display, dx, y + rowHeight_ - 1, dx + width_, look.separatorColour, display.rotation(), kOpaque);
  }
  if (indicator && scrolls_) {
    const int content = std::max(count() * rowHeight_, 1);
    const int viewport = bottom_ - top_;
    // The thumb moves down in proportion as the offset goes negative. With viewport 300, content
    // 600 and offset −300, it starts 150 below top.
    const int thumbTop = top_ - static_cast<int>(int64_t{offset_} * viewport / content);
    FillColourRect(display, look.indicatorColour, dx + width_ - kIndicatorUnits * u, thumbTop, dx + width_ - u,
                   thumbTop + thumbLength_, kIndicatorAlpha);
  }
}

}  // namespace mivo
