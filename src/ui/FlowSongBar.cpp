/*
 * Lays out and draws the song bar. FlowBarLayout works out the band, the two button boxes and the
 * room for the lines from the skin's pictures. LayOut stores that geometry and passes a changed
 * room on to the line texts. ButtonAt tests presses against the stored boxes. Draw updates the
 * lines, steps their marquees, then draws the background, the lines and the buttons in that order,
 * so LayOut has to come before the first Draw or ButtonAt.
 */
#include "ui/FlowSongBar.h"

#include <algorithm>

#include "pixels/Blit.h"

namespace mivo {

namespace {

constexpr int kBackgroundAlpha = 20;
constexpr int kButtonInsetUnits = 2;  // between a strip and its button
constexpr int kTextGapUnits = 4;      // between a button and the lines

ScreenRect ButtonBox(int left, const ScreenRect& bar, const Surface& picture) {
  // The button is centred vertically in the bar by its own picture's height.
  const int top = bar.top + (bar.height() - picture.height()) / 2;
  return {left, top, left + picture.width(), top + picture.height()};
}

}  // namespace

FlowBarGeometry FlowBarLayout(int width, int top, int stripWidth, int unit, const FlowBarLook& look) {
  FlowBarGeometry g;
  g.bar = {0, top, width, top + look.height};
  const int inset = kButtonInsetUnits * unit;
  // Play and Pause take the same place; the wider of the two is the button.
  const Surface& playPause = look.pause.width() >= look.play.width() ? look.pause : look.play;
  // Example: width 320, strips 40 wide, unit 1, buttons 30 wide. The inset is 2, so Play/Pause
  // starts at 42 and Info at 320 - 40 - 2 - 30 = 248. textX is 42 + 30 + 4 = 76, and the room is
  // 248 - 4 - 76 = 168.
  g.playPause = ButtonBox(stripWidth + inset, g.bar, playPause);
  g.info = ButtonBox(width - stripWidth - inset - look.info.width(), g.bar, look.info);
  g.textX = g.playPause.right + kTextGapUnits * unit;
  // When the buttons leave no space between them, the room is 0 rather than negative.
  g.textRoom = std::max(g.info.left - kTextGapUnits * unit - g.textX, 0);
  return g;
}

void FlowSongBar::LayOut(const FlowBarGeometry& geometry) {
  const bool roomChanged = geometry.textRoom != geometry_.textRoom;
  geometry_ = geometry;
  // The texts are told the room only when it differs from the last layout.
  if (roomChanged) texts_.SetRoom(geometry.textRoom);
}

FlowBarButton FlowSongBar::ButtonAt(int x, int y) const {
  if (geometry_.playPause.Contains(x, y)) return FlowBarButton::kPlayPause;
  if (geometry_.info.Contains(x, y)) return FlowBarButton::kInfo;
  return FlowBarButton::kNone;
}

void FlowSongBar::Draw(Display& display, TextDrawing& drawing, const ProgramFonts& fonts, const FlowBarLook& look,
                       const FlowBarSong& song, uint32_t now, int unit) {
  const FlowBarGeometry& g = geometry_;
  if (g.bar.height() <= 0) return;
  for (size_t i = 0; i < kSongLines; ++i) texts_.SetLine(drawing, static_cast<SongLine>(i), song.lines[i], fonts, now);
  texts_.TickMarquees(now, unit);
  if (look.background.HasPixels())
    StretchColumn(display, look.background, 0, g.bar.top, g.bar.width(), g.bar.height(), BLIT_BLEND,
                  kBackgroundAlpha);
  // The lines stay between the buttons: drawn into the room, which the marquee cuts them to.
  texts_.DrawLines(display, g.textX, g.bar.top, g.bar.height(), kOpaque);
  // Play shows while paused, Pause while playing.
  const Surface& playPause = song.paused ? look.play : look.pause;
  // The picture is centred by its own height but starts at the box's left, so the narrower of Play
  // and Pause stands at the left of the shared box.
  Blit(display, playPause, g.playPause.left, g.bar.top + (g.bar.height() - playPause.height()) / 2, 0, 0, 0, 0,
       BLIT_BLEND, kOpaque);
  Blit(display, look.info, g.info.left, g.info.top, 0, 0, 0, 0, BLIT_BLEND, kOpaque);
}

}  // namespace mivo
