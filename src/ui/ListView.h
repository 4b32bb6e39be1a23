// ListView: the scrolling list every library screen is made of. Text rows, optionally with a small
// album picture per row, a few special rows on top ("allsongs", the shuffle row, "onthego"), a
// pressed-row highlight, separators, a marker on the playing row and a fading scroll indicator.
//
// How a screen uses one:
//   Setup, SetFonts, SetIndicator, SetViewport, SetStyle (and SetPictures) once per showing;
//   AddRow for each row and the Add...Row switches for the special rows; then Rebuild.
//   Route the finger to TouchDown / TouchMove / TouchUp, call Tick from the redraw timer while
//   Moving(), and Draw each frame. TouchUp gives back the tapped row's key.
//
// Scrolling: offset 0 has row 0 at the list top; scrolling down the list makes it negative. A drag
// moves the rows with the finger; the finger's average speed since it touched down (v / n, pixels a
// millisecond) becomes the glide, one step of the distance of 200 ms at that speed per tick, the
// speed falling by a tenth each tick. Past either end the list bounces back and settles exactly on
// the end. A list shorter than its viewport does not scroll at all.
//
// Texts are rendered on the list's background colour and drawn keyed on it, so the rows show no box
// where the 16-bit background of a rendered text differs slightly from the screen's.
//
// Rendering: a row's text is rendered into a surface only when the row comes into view; the rendered
// rows live in a ring of ringSize slots (row r in slot r mod ringSize), so scrolling by less than a
// screen renders only the rows that came in. Drawing allocates nothing once the slots have grown.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pixels/Display.h"
#include "pixels/Surface.h"
#include "ui/ListRow.h"
#include "ui/ScrollIndicator.h"
#include "ui/ScrollMotion.h"
#include "ui/Text.h"

namespace mivo {

enum class ListStyle : uint8_t { Text = 0, Icons = 1, Pictures = 2 };

// What a list with a picture per row reads for a row: its small picture, and the title and artist
// shown beside it. A row asks again on later draws, after RetryPictures, until it has them (the list
// worker writes them in the background).
class RowPictures {
 public:
  virtual ~RowPictures() = default;
  // The picture of the row keyed `key`; false while there is none.
  virtual bool LoadRowPicture(std::u16string_view key, Surface& picture) = 0;
  // Its title and artist; false while they are not known.
  virtual bool LoadRowTexts(std::u16string_view key, std::u16string& title, std::u16string& artist) = 0;
};

// Fonts and colours of the rows.
struct ListLook {
  Font rowFont;     // titles
  Font secondFont;  // artists beside album pictures, times
  ColourRef text = 0x000A0A0A;
  ColourRef light = 0x00FFFFFF;
  ColourRef grey = 0x00505050;
  ColourRef background = 0x00FFFFFF;
};

// Skin pictures a list draws; any may be absent (null or empty).
struct ListPictures {
  const Surface* songShuffle = nullptr;   // icon of "sshuffle"
  const Surface* albumShuffle = nullptr;  // icon of "ashuffle"
  const Surface* specialIcon = nullptr;   // icon of "allsongs", "onthego", "addallsongs"
  const Surface* playing = nullptr;       // marker of the playing row (song lists)
  const Surface* defaultPicture = nullptr;  // rows without a picture of their own
  const Surface* arrow = nullptr;         // drawn at the right of rows flagged kRowArrow
  const Surface* button = nullptr;        // the button row: two buttons side by side, the row's halves
};

// The motion rules' constants.
inline constexpr int kListGlideMs = 200;
inline constexpr double kListGlideDecay = 0.9;
inline constexpr uint32_t kListTapMinMs = 120;
// Rows a notch of a mouse wheel carries the list.
inline constexpr int kWheelRows = 3;

class ListView {
 public:
  ListView() = default;
  ListView(const ListView&) = delete;
  ListView& operator=(const ListView&) = delete;

  // ---- Showing ----
  // Stores the geometry (top: the y of row 0 at offset 0) and clears the special-row switches, the
  // pressed row and all motion. Tap slop = rowHeight / 4.
  void Setup(int headerHeight, int width, int rowHeight, int rightMargin, int textLeft, int top,
             uint16_t separatorColour, uint16_t highlightColour);
  void SetFonts(const ListLook& look);
  void SetIndicator(int left, int right, uint16_t colour);
  void SetViewport(int left, int top, int right, int bottom);
  void SetStyle(ListStyle style) { style_ = style; }
  // rowPictures: where a picture list reads its rows' pictures and texts (null: none).
  void SetPictures(const ListPictures& pictures, RowPictures* rowPictures);

  // ---- Rows ----
  // Removes every row and special-row switch.
  void Clear();
  // The texts are copied (they must not be this list's own rows).
  void AddRow(std::u16string_view key, std::u16string_view text, std::u16string_view detail = {});
  // Room for this many rows of this many characters in all (after Clear), so that a long list is
  // filled without moving its texts.
  void ReserveRows(size_t rows, size_t characters);
  void AddButtonRow();
  // kind 1: "sshuffle" (shuffle the songs), 2: "ashuffle" (shuffle the albums).
  void AddShuffleRow(std::u16string text, int kind);
  void AddAllSongsRow(std::u16string text);
  void AddOnTheGoRow(std::u16string text);
  void AddAddAllSongsRow(std::u16string text);
  // Removes the first normal row whose key starts with `keyPrefix` (at least 2 characters).
  bool RemoveRow(std::u16string_view keyPrefix);
  // The index of the row keyed exactly `key`, or -1; unless keepPosition, the list scrolls so that
  // the row is wholly inside the viewport.
  int FindRow(std::u16string_view key, bool keepPosition);
  // After the rows changed: the special rows in front anew, the scroll range, the indicator and an
  // empty row cache (rows are rendered as they are drawn). withPictures: style 2's picture ring.
  void Rebuild(bool withPictures);

  // ---- The finger ----
  // True when the list took the touch (the header strip, the button row or the viewport). A touch on
  // a row marks it as pressed unless the row is greyed; in a list with pictures also only left of
  // the rows' right edge (the scroll indicator's strip lies right of it).
  bool TouchDown(int x, int y, uint32_t now);
  // delta: the previous y minus this one (positive when the finger moves up); weight: milliseconds
  // since the previous move.
  void TouchMove(int x, int y, int delta, int weight);
  // True when a row was tapped, its key in `key`. slow: the main window saw no flick, so the list
  // does not glide (it still bounces back inside its range).
  bool TouchUp(int x, int y, uint32_t now, bool slow, std::u16string& key);
  // A mouse wheel at (x, y) turned by `notches` (positive towards the top of the list): the list
  // glides as after a flick, kWheelRows rows a notch, faster when it already glides that way. False
  // when the point is outside the viewport, a finger is down or the list does not scroll.
  bool Wheel(int x, int y, double notches);
  // One step of the glide or bounce (the redraw timer).
  void Tick();
  // A step of the main window's flick inertia (the folder list): false when it carried the list out
  // of its range, where the inertia ends and the list springs back by itself.
  bool Fling(int step);
  // "sshuffle" → 1 with a normal row's key chosen by the tick count; "ashuffle" → 2; else 0.
  int TappedSpecial(std::u16string_view key, uint32_t tick, std::u16string& randomKey) const;

  // ---- Drawing ----
  // Draws the rows, separators, highlight, playing marker and scroll indicator. The screen behind
  // is expected to be cleared to the list's background already.
  void Draw(Display& display, TextDrawing& drawing);
  // Rows still without their picture or texts ask again on the next draw.
  void RetryPictures() { retryPictures_ = true; }

  // Scrolls to `offset` (kept within the list's range), as a list made again was scrolled before.
  void ScrollTo(int offset) { motion_.SetOffset(std::max(offset, motion_.minimum())); }

  // ---- State ----
  // The playing row (-1 none), as SyncLists marks it.
  void SetCurrentRow(int row) { currentRow_ = row; }
  int currentRow() const { return currentRow_; }
  // True while anything about it changes on its own: a glide or bounce, the finger on it, the
  // indicator fading.
  bool Moving() const;
  int rowCount() const { return static_cast<int>(specials_.size() + rows_.size()); }
  int specialRowCount() const { return static_cast<int>(specials_.size()); }
  ListRow row(int index) const;
  // The normal rows (special rows left out), in order.
  int normalRowCount() const { return static_cast<int>(rows_.size()); }
  ListRow normalRow(int index) const;
  std::vector<std::u16string> NormalRowKeys() const;
  bool empty() const { return rows_.empty(); }
  int offset() const { return motion_.offset(); }
  int minimumOffset() const { return motion_.minimum(); }
  int pressedRow() const { return pressedRow_; }
  int indicatorLevel() const { return indicator_.level(); }
  bool indicatorEnabled() const { return indicatorEnabled_; }
  int rowHeight() const { return rowHeight_; }
  int top() const { return top_; }
  void SetRowFlags(int row, uint8_t flags);
  uint8_t FlagsOf(int row) const;
  int ringSize() const { return ringSize_; }
  // How many rows were rendered since the list was made (the cost of scrolling).
  uint64_t renderedRows() const { return renderedRows_; }

 private:
  struct Slot {
    int row = -1;
    RowKind kind = RowKind::Normal;
    bool textsLoaded = false;    // picture lists: the row's title and artist are shown
    bool pictureLoaded = false;  // picture lists: the row's own picture is shown
    Surface text;
    Surface second;  // picture lists: the artist; other lists: the detail
    Surface picture;
  };

  int FirstVisibleRow() const;
  void Cache(TextDrawing& drawing, int first);
  void RenderSlot(TextDrawing& drawing, Slot& slot, int row);
  void RenderNormal(TextDrawing& drawing, Slot& slot, ListRow row);
  void RenderPictureRow(TextDrawing& drawing, Slot& slot, ListRow row);
  void DrawRow(Display& display, const Slot& slot, int row, int y);
  void DrawIndicator(Display& display);
  int RowAt(int y) const;
  int PictureEdge() const;
  int textWidthFor(const Slot& slot) const;

  // Geometry.
  int headerHeight_ = 0;
  int width_ = 0;
  int rowHeight_ = 1;
  int rightMargin_ = 0;
  int textLeft_ = 0;
  int textWidth_ = 0;
  int top_ = 0;
  int viewLeft_ = 0, viewTop_ = 0, viewRight_ = 0, viewBottom_ = 0;
  int viewHeight_ = 0;
  int tapSlop_ = 0;
  uint16_t separatorColour_ = 0;
  uint16_t highlightColour_ = 0;
  int indicatorLeft_ = 0, indicatorRight_ = 0;
  uint16_t indicatorColour_ = 0;
  ListLook look_;
  ListStyle style_ = ListStyle::Text;
  ListPictures pictures_;
  RowPictures* rowPictures_ = nullptr;

  // Rows: the special rows (made by Rebuild from the switches) stand in front of the normal ones.
  // A long list is filled and cleared often (every showing of Songs), so the normal rows' texts
  // lie one after another in one buffer that keeps its room: no allocation per row.
  struct SpecialRow {
    std::u16string_view key;
    std::u16string text;
  };
  struct RowTexts {
    size_t key, keyEnd, text, detail, end;  // offsets in rowTexts_; the text may lie inside the key
  };
  std::vector<SpecialRow> specials_;
  std::vector<RowTexts> rows_;
  std::u16string rowTexts_;
  std::vector<uint8_t> flags_;
  bool wantButton_ = false;
  std::u16string allSongsText_, shuffleText_, onTheGoText_, addAllSongsText_;
  int shuffleKind_ = 0;
  int currentRow_ = -1;

  // Scrolling and the finger.
  ScrollMotion motion_{kListGlideMs, kListGlideDecay};
  int downX_ = 0, downY_ = 0;
  uint32_t downTime_ = 0;
  int pressedRow_ = -1;
  int pressedButton_ = -1;
  bool movedSinceDraw_ = false;
  ScrollIndicator indicator_;
  bool indicatorEnabled_ = false;
  int thumbLength_ = 0;

  // The row cache.
  std::vector<Slot> ring_;
  int ringSize_ = 0;
  bool withPictures_ = false;
  bool retryPictures_ = false;
  uint64_t renderedRows_ = 0;
};

}  // namespace mivo
