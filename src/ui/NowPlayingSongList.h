// The album's songs on the back of the Now Playing cover: "n. title" and the time on each row, the
// playing song marked, scrolled by the finger and by the main window's flick inertia. A row's texts
// are rendered when the row first comes into view.
//
// Geometry (SetListGeometry): with n rows of height r on a screen h high the list may scroll until
// its end stands in the middle of the screen (minimum offset h / 2 − n × r); a list of fewer than
// h / r − 3 rows does not scroll. The finger and the inertia may carry it a quarter screen past
// either end (the hard limits); let go out there, it springs back a half of the way each frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "library/LibraryState.h"
#include "pixels/Display.h"
#include "pixels/Surface.h"
#include "ui/Text.h"

namespace mivo {

struct SongListLook {
  Font font;
  const Surface* playingMarker = nullptr;
  uint16_t separatorColour = 0;
  uint16_t highlightColour = 0;
  uint16_t indicatorColour = 0;
  int unit = 1;
};

class NowPlayingSongList {
 public:
  // Rows: text = title, tag = 1-based position, value = duration in seconds.
  void SetRows(std::vector<RowEntry> rows);
  int count() const { return static_cast<int>(rows_.size()); }
  const RowEntry& row(int index) const { return rows_[static_cast<size_t>(index)]; }

  // The scroll range for `count` rows of rowHeight on a screen screenHeight high; logs
  // "nF=%d mc=%d" (rows, minimum offset). The offset is kept inside the new range.
  void SetListGeometry(int count, int screenHeight, int rowHeight, int unit);
  // Row 0 stands at `top` at offset 0; rows are drawn between top and bottom.
  void SetViewport(int top, int bottom, int width);

  // The row under (x, y), or -1.
  int RowAt(int x, int y) const;
  // The finger or the inertia moved the content by delta (positive: up); held within the hard limits.
  // False when the content stood at a hard limit already (the inertia then ends).
  bool ScrollBy(int delta);
  // One frame with the finger up: an offset outside the range springs back.
  void Settle();
  bool OutOfRange() const { return offset_ > 0 || offset_ < minimum_; }
  void SetPressedRow(int row) { pressedRow_ = row; }

  bool scrolls() const { return scrolls_; }
  int offset() const { return offset_; }
  int minimum() const { return minimum_; }
  int hardLimit() const { return hardLimit_; }
  int overscroll() const { return overscroll_; }
  int thumbLength() const { return thumbLength_; }
  int rowHeight() const { return rowHeight_; }
  int top() const { return top_; }

  // The rows in view; `current` is the playing row (-1 none). `indicator` shows the scroll thumb.
  void Draw(Display& display, TextDrawing& drawing, const SongListLook& look, int current, int dx, bool indicator);

 private:
  struct Rendered {
    bool done = false;
    Surface text;
    Surface time;
  };
  void RenderRow(TextDrawing& drawing, const Font& font, int index);

  std::vector<RowEntry> rows_;
  std::vector<Rendered> rendered_;
  int rowHeight_ = 1;
  int screenHeight_ = 0;
  int top_ = 0, bottom_ = 0, width_ = 0;
  int offset_ = 0;
  int minimum_ = 0;
  int hardLimit_ = 0;
  int overscroll_ = 0;
  int thumbLength_ = 0;
  bool scrolls_ = false;
  int pressedRow_ = -1;
};

}  // namespace mivo
