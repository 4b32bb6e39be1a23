/*
 * The album flow screen's touch handling and drawing. A press is sorted by FlowHitTest into an
 * area. Moves turn into a drag share of the row or a scroll of the song list, and the release acts
 * on both the pressed area and the area where the finger lifts. The open album's song list holds
 * the host's rows and one rendered text surface per row, and it closes once the flow's centre
 * album changes. FlowPress must come first, since FlowMove and FlowRelease read the press point,
 * lastY and moved that it sets.
 */
#include "ui/AlbumFlowScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "pixels/Blit.h"
#include "pixels/Fills.h"

namespace mivo {

namespace {

// A drag of the row: a third of the screen's width is a full move.
constexpr int kMoveWidthDivisor = 3;
// Compared with the drag share at release. Example: a 240-wide screen gives a third of 80, so a
// slow release needs dx ≥ 20 while a flick needs only dx ≥ 4.
constexpr float kMoveShare = 0.25f;       // a release this far moves to the neighbour
constexpr float kFlickMoveShare = 0.05f;  // a flicked release this far does too
// Scaled through the layout before use, both while moving and at release.
constexpr int kTapSlop = 4;               // << s: a finger that stays this close taps
// The alpha the song list's dark band is filled with.
constexpr int kListBandAlpha = 20;
constexpr ColourRef kListTextColour = 0x00FFFFFF;

int Width(const AlbumFlowContext& context) { return context.display.logicalWidth(); }
int Height(const AlbumFlowContext& context) { return context.display.logicalHeight(); }

// Dividing by at least 1 avoids a zero divisor on screens under 3 pixels wide. Example: width 240,
// dx 120 gives 1.5, clamped to 1. A drag to the right is positive and moves to the previous album.
float DragShare(const AlbumFlowContext& context, int dx) {
  const int third = std::max(1, Width(context) / kMoveWidthDivisor);
  return std::clamp(static_cast<float>(dx) / static_cast<float>(third), -1.0f, 1.0f);
}

// Album 0 marks the list closed. Clearing texts makes every row render again when the list next
// opens.
void CloseList(OpenAlbumList& list) {
  list.album = 0;
  list.rows.clear();
  list.texts.clear();
  list.scroll = 0;
}

// Example: 10 rows of 20 make 200, and a 120-high box gives 80. A list shorter than its box gives
// 0.
int MaxScroll(const OpenAlbumList& list, const FlowBox& box, int rowHeight) {
  const int content = static_cast<int>(list.rows.size()) * rowHeight;
  return std::max(0, content - (box.bottom - box.top));
}

// A positive `by` scrolls towards later rows, and the result stays within 0 and the list's
// maximum.
void ScrollList(OpenAlbumList& list, const AlbumFlowState& flow, const AlbumFlowContext& context, int by) {
  const FlowBox box = SongListBox(flow, context);
  list.scroll = std::clamp(list.scroll + by, 0, MaxScroll(list, box, context.layout.listRowHeight));
}

// A centre album of 0 or below leaves the list closed. Texts get one empty surface per row, filled
// on first draw.
void OpenList(AlbumFlowScreenState& screen, AlbumFlowContext& context) {
  CloseList(screen.list);
  if (screen.flow.current <= 0) return;
  screen.list.album = screen.flow.current;
  screen.list.rows = context.host.AlbumFlowSongs(screen.flow.current);
  screen.list.texts.resize(screen.list.rows.size());
}

void ToggleList(AlbumFlowScreenState& screen, AlbumFlowContext& context) {
  if (screen.list.album != 0) {
    CloseList(screen.list);
  } else {
    OpenList(screen, context);
  }
}

// The number is the row's tag, or its 1-based position when the tag is 0. The time is added after
// two spaces only when FormatTime gives text.
std::u16string RowText(const AlbumSongRow& song, size_t index) {
  std::u16string text;
  const int number = song.row.tag != 0 ? song.row.tag : static_cast<int>(index + 1);
  for (char c : std::to_string(number)) text += static_cast<char16_t>(c);
  text += u". ";
  text += song.row.text;
  const std::u16string time = FormatTime(song.row.value);
  if (!time.empty()) text += u"  " + time;
  return text;
}

void DrawSongList(AlbumFlowScreenState& screen, AlbumFlowContext& context, const FlowText& text) {
  OpenAlbumList& list = screen.list;
  const FlowBox box = SongListBox(screen.flow, context);
  // A list box with no area draws nothing.
  if (box.bottom <= box.top || box.right <= box.left) return;
  Display& display = context.display;
  // The band is filled with brush 0, and the display's previous brush is put back afterwards if
  // there was one.
  const Brush shade = MakeBrush(0);
  const std::optional<Brush> before = display.SelectBrush(&shade);
  FillBrushRect(display, box.left, box.top, box.right, box.bottom, kListBandAlpha, display.rotation(), false);
  if (before) display.SelectBrush(&*before);
  const int rowHeight = std::max(1, context.layout.listRowHeight);
  const int margin = context.layout.Scaled(4);
  // Starts at the row holding the scroll position. Example: scroll 45 with rows of 20 starts at
  // row 2, whose y is top − 5, so it is skipped; a partly hidden top row is not drawn.
  for (size_t i = static_cast<size_t>(list.scroll / rowHeight); i < list.rows.size(); ++i) {
    const int y = box.top + static_cast<int>(i) * rowHeight - list.scroll;
    if (y >= box.bottom) break;
    if (y < box.top) continue;
    Surface& rendered = list.texts[i];
    // Each row's text is rendered once and kept until the list closes.
    if (!rendered.HasPixels()) {
      RenderTextWithFont(text.drawing, rendered, text.fonts.listFont, kListTextColour, RowText(list.rows[i], i),
                         DT_SINGLELINE | DT_WORD_ELLIPSIS, box.right - box.left - 2 * margin, rowHeight, 0, 0, false,
                         0);
    }
    // Centred in its row, with the height cut at the box's bottom edge.
    Blit(display, rendered, box.left + margin, y + (rowHeight - rendered.height()) / 2, 0,
         std::min(rendered.height(), box.bottom - y), 0, 0, BLIT_KEY, kOpaque);
  }
}

}  // namespace

// With OpenGL, the box is centred across the screen with its bottom at half the height plus half
// the cover side. Example: height 320, side 160, scaleX 1, scaleY 0.75 gives bottom 240, top 120
// and half-width 80. A missing record counts as scale 1.
FlowBox CentreCoverBox(const AlbumFlowState& state, const AlbumFlowContext& context) {
  const int width = Width(context), height = Height(context);
  bool art = false;
  const Album* record = FlowCoverRecord(context.library, state.current, art);
  if (FlowUsesOpenGl(context)) {
    const double side = GlCentreCoverSize(context.gl);
    const double scaleX = record != nullptr ? record->scaleX : 1.0;
    const double scaleY = record != nullptr ? record->scaleY : 1.0;
    const int bottom = static_cast<int>(std::lround(height / 2.0 + side / 2));
    const int half = static_cast<int>(std::lround(side * scaleX / 2));
    return {width / 2 - half, bottom - static_cast<int>(std::lround(side * scaleY)), width / 2 + half, bottom};
  }
  // The flat path has no box without a record. Its facing part drops a twentieth of the width and
  // a thirty-second of the height, and it hangs from the baseline.
  if (record == nullptr) return {};
  const FlatGeometry geometry = MakeFlatGeometry(width, height, context.layout);
  const int w = record->thumbnail.width(), h = record->thumbnail.height();
  const int facingWidth = w - w / 20, facingHeight = h - h / 32;
  const int left = (width - facingWidth) / 2, top = geometry.baseline - h;
  return {left, top, left + facingWidth, top + facingHeight};
}

// Runs between the side strips, from the centre cover's bottom to the screen's bottom.
FlowBox SongListBox(const AlbumFlowState& state, const AlbumFlowContext& context) {
  const int side = context.layout.flowSideWidth;
  return {side, CentreCoverBox(state, context).bottom, Width(context) - side, Height(context)};
}

FlowArea FlowHitTest(const AlbumFlowScreenState& screen, const AlbumFlowContext& context, int x, int y) {
  const int side = context.layout.flowSideWidth;
  // The side strips win over everything. The list counts only while it is open, and bar buttons
  // come before the flow.
  if (x < side) return FlowArea::kLeftStrip;
  if (x >= Width(context) - side) return FlowArea::kRightStrip;
  if (screen.list.album != 0 && SongListBox(screen.flow, context).Contains(x, y)) return FlowArea::kSongList;
  switch (screen.bar.ButtonAt(x, y)) {
    case FlowBarButton::kPlayPause: return FlowArea::kPlayPause;
    case FlowBarButton::kInfo: return FlowArea::kInfo;
    case FlowBarButton::kNone: break;
  }
  return FlowArea::kFlow;
}

void LayOutFlowSongBar(AlbumFlowScreenState& screen, const AlbumFlowContext& context, const FlowBarLook& look) {
  const Layout& layout = context.layout;
  screen.bar.LayOut(FlowBarLayout(Width(context), layout.topBarHeight, layout.flowSideWidth, layout.unit, look));
}

void DrawFlowSongBar(AlbumFlowScreenState& screen, AlbumFlowContext& context, const FlowText& text,
                     const FlowBarLook& look, const FlowBarSong& song) {
  // A display with no pixels gets no bar.
  if (context.display.pixelCount() == 0) return;
  LayOutFlowSongBar(screen, context, look);
  screen.bar.Draw(context.display, text.drawing, text.fonts, look, song, context.clock.TickCount(),
                  context.layout.unit);
}

void OpenAlbumFlowScreen(AlbumFlowScreenState& screen, AlbumFlowContext& context, int playingAlbum,
                         const Surface* nowPlayingPicture, int nowPlayingSize) {
  CloseList(screen.list);
  screen.pressed = FlowArea::kNone;
  EnterAlbumFlow(screen.flow, context, playingAlbum);
  if (nowPlayingPicture != nullptr) RotationHandOver(context, *nowPlayingPicture, nowPlayingSize);
}

void CloseAlbumFlowScreen(AlbumFlowScreenState& screen) {
  CloseList(screen.list);
  screen.listGlides = false;
  screen.pressed = FlowArea::kNone;
  screen.flow.drag = 0;
}

void AlbumFlowOpeningStep(AlbumFlowScreenState& screen, AlbumFlowContext& context) {
  CacheCentreArt(screen.flow, context);
}

// True only for the areas that follow the finger's moves.
bool FlowPress(AlbumFlowScreenState& screen, const AlbumFlowContext& context, int x, int y) {
  screen.pressed = FlowHitTest(screen, context, x, y);
  screen.pressX = x;
  screen.pressY = y;
  screen.lastY = y;
  screen.moved = false;
  screen.listGlides = false;
  return screen.pressed == FlowArea::kFlow || screen.pressed == FlowArea::kSongList;
}

void FlowMove(AlbumFlowScreenState& screen, const AlbumFlowContext& context, int x, int y) {
  const int slop = context.layout.Scaled(kTapSlop);
  // Once set, moved stays true until the next press.
  if (std::abs(x - screen.pressX) > slop || std::abs(y - screen.pressY) > slop) screen.moved = true;
  if (screen.pressed == FlowArea::kFlow) {
    screen.flow.drag = DragShare(context, x - screen.pressX);
  } else if (screen.pressed == FlowArea::kSongList) {
    // Moving the finger up gives a positive step, which scrolls towards later rows.
    ScrollList(screen.list, screen.flow, context, screen.lastY - y);
  }
  screen.lastY = y;
}

void FlowRelease(AlbumFlowScreenState& screen, AlbumFlowContext& context, int x, int y, bool slow) {
  const FlowArea pressed = screen.pressed;
  screen.pressed = FlowArea::kNone;
  const FlowArea released = FlowHitTest(screen, context, x, y);
  // Strips and buttons act only when the finger lifts in the area it pressed.
  switch (pressed) {
    case FlowArea::kLeftStrip:
      if (released == FlowArea::kLeftStrip) MoveToPrevious(screen.flow, context, false);
      break;
    case FlowArea::kRightStrip:
      if (released == FlowArea::kRightStrip) MoveToNext(screen.flow, context, false);
      break;
    case FlowArea::kPlayPause:
      if (released == FlowArea::kPlayPause) context.host.PlayOrPause();
      break;
    case FlowArea::kInfo:
      if (released == FlowArea::kInfo) ToggleList(screen, context);
      break;
    case FlowArea::kFlow: {
      const int slop = context.layout.Scaled(kTapSlop);
      // Checked again here because the last position may not have come through FlowMove.
      screen.moved = screen.moved || std::abs(x - screen.pressX) > slop || std::abs(y - screen.pressY) > slop;
      const float share = DragShare(context, x - screen.pressX);
      screen.flow.drag = share;
      const float needed = slow ? kMoveShare : kFlickMoveShare;
      // A tap that did not move never changes the album, however far it lies from the press.
      if (screen.moved && share >= needed) {
        MoveToPrevious(screen.flow, context, false);
      } else if (screen.moved && share <= -needed) {
        MoveToNext(screen.flow, context, false);
      } else if (!screen.moved && CentreCoverBox(screen.flow, context).Contains(x, y)) {
        ToggleList(screen, context);
      }
      // The row is left at rest once the release is handled.
      screen.flow.drag = 0;
      break;
    }
    case FlowArea::kSongList: {
      OpenAlbumList& list = screen.list;
      if (!screen.moved) {
        const FlowBox box = SongListBox(screen.flow, context);
        // Example: y 30 below the box top with scroll 45 and rows of 20 gives row 3. Taps below
        // the last row play nothing.
        const int row = (y - box.top + list.scroll) / std::max(1, context.layout.listRowHeight);
        if (row >= 0 && static_cast<size_t>(row) < list.rows.size()) {
          context.host.PlayAlbumFlowSong(list.album, static_cast<size_t>(row));
        }
      } else {
        // Only a flicked release lets the list keep gliding through FlowFlick.
        screen.listGlides = !slow;
      }
      break;
    }
    case FlowArea::kNone:
      break;
  }
}

bool FlowFlick(AlbumFlowScreenState& screen, const AlbumFlowContext& context, int step) {
  // False while no glide is running, the list is closed, or a finger is down.
  if (!screen.listGlides || screen.list.album == 0 || screen.pressed != FlowArea::kNone) return false;
  ScrollList(screen.list, screen.flow, context, step);
  return true;
}

void DrawAlbumFlowScreen(AlbumFlowScreenState& screen, AlbumFlowContext& context, const FlowText& text,
                         int playingAlbum) {
  if (context.display.pixelCount() == 0) return;
  CatchUp(screen.flow, context, playingAlbum);
  // The list closes when the centre has moved to another album, so it never shows the wrong
  // album's songs.
  if (screen.list.album != 0 && screen.list.album != screen.flow.current) CloseList(screen.list);
  RenderFlowAtDrag(screen.flow, context);
  if (screen.list.album != 0) DrawSongList(screen, context, text);
}

}  // namespace mivo
