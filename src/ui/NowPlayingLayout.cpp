/*
 * Turns the skin's picture sizes into screen positions. NowPlayingSizesOf gathers the sizes.
 * ComputeNowPlayingPositions fills the shared fields, then places the song bar, the control row,
 * the overlay and finally the picture's top. That order matters because PictureTop reads
 * stripHeight, which PlaceControlRow sets. PictureTopFor then lowers the top for a picture shorter
 * than its box.
 */
#include "ui/NowPlayingLayout.h"

#include <algorithm>

namespace mivo {

namespace {

constexpr int kStripUnits = 50;
constexpr int kTallStripUnits = 60;
constexpr uint8_t kTallStripLayout = 1;
constexpr int kButtonGapUnits = 9;
constexpr int kVolumeBarDropUnits = 36;
constexpr int kRepeatInsetUnits = 4;
constexpr int kShuffleInsetUnits = 3;
constexpr int kTimeGapUnits = 6;
constexpr int kCounterDropUnits = 10;
constexpr int kPictureTopLines = 3;
constexpr int kPictureTopUnits = 20;
constexpr int kTextInsetUnits = 2;
constexpr int kTextMarginUnits = 4;
// A cover strip is at least this wide, even beside a cover as wide as the screen.
constexpr int kCoverStripUnits = 40;

// Each bar button is half of the two-button picture, and the right one ends at the screen's edge.
// The text room is what remains after both buttons and a margin, never below zero: with width 240,
// buttons 80 and a scaled margin of 8, it is 152.
void PlaceSongBar(const Layout& l, const NowPlayingSizes& s, NowPlayingPositions& p) {
  p.barButtonWidth = s.barButtonsWidth / 2;
  p.barButtonY = p.topBar + (p.songBarHeight - s.barButtonHeight) / 2;
  p.rightButtonX = p.width - p.barButtonWidth;
  p.textX = p.barButtonWidth + l.Scaled(kTextInsetUnits);
  p.textRoom = std::max(p.width - l.Scaled(kTextMarginUnits) - s.barButtonsWidth, 0);
  p.smallCoverX = p.width - l.smallCover;
  p.smallCoverY = p.topBar + (p.songBarHeight - l.smallCover) / 2;
}

// Play is centred, and previous and next stand one step to either side. A step is two button
// widths plus a gap, so one button width plus that gap separates neighbours. With width 240,
// buttons 40 and a scaled gap of 18, play is at 100, previous at 2 and next at 198.
void PlaceControlRow(const Layout& l, const NowPlayingSizes& s, uint8_t albumLayout, NowPlayingPositions& p) {
  p.stripHeight = l.Scaled(albumLayout == kTallStripLayout ? kTallStripUnits : kStripUnits);
  p.stripTop = p.height - p.stripHeight;
  p.buttonWidth = s.buttonWidth;
  p.buttonHeight = s.buttonHeight;
  p.buttonY = p.stripTop;
  p.playX = (p.width - s.buttonWidth) / 2;
  const int step = l.Scaled(kButtonGapUnits) + 2 * s.buttonWidth;
  p.previousX = p.playX - step;
  p.nextX = p.playX + step;
  p.volumeWidth = s.volumeBarWidth;
  p.volumeX = (p.width - s.volumeBarWidth) / 2;
  // The volume bar starts the scaled drop below the strip's top.
  p.volumeY = p.height + l.Scaled(kVolumeBarDropUnits) - p.stripHeight;
  p.volumeKnobY = p.volumeY + (s.volumeBarHeight - s.volumeKnobHeight) / 2;
}

void PlaceOverlay(const Layout& l, const NowPlayingSizes& s, NowPlayingPositions& p) {
  p.overlayTop = p.topBar + p.songBarHeight;
  p.overlayBottom = p.topBar + 2 * p.songBarHeight;
  p.repeatX = l.Scaled(kRepeatInsetUnits);
  p.repeatY = p.overlayBottom - s.repeatHeight;
  p.shuffleX = p.width - l.Scaled(kShuffleInsetUnits) - s.shuffleWidth;
  p.shuffleY = p.overlayBottom - s.shuffleHeight;
  p.counterBottom = l.Scaled(kCounterDropUnits) + 2 * p.songBarHeight;
  // The seek bar stands halfway between the band's top and the counter.
  p.seekCentreY = (p.overlayTop + p.counterBottom - s.smallLineHeight) / 2;
  p.seekWidth = s.seekBarWidth;
  p.seekX = (p.width - s.seekBarWidth) / 2;
  p.seekY = p.seekCentreY - s.seekBarHeight / 2;
  p.seekKnobY = p.seekY + (s.seekBarHeight - s.seekKnobHeight) / 2;
  p.elapsedRight = p.seekX - l.Scaled(kTimeGapUnits);
  p.remainingX = p.seekX + s.seekBarWidth + l.Scaled(kTimeGapUnits);
}

// A picture box taller than the room above the strip gives a negative top, which is clamped to
// zero.
int PictureTop(const Layout& l, const NowPlayingPositions& p, uint8_t albumLayout, bool noSoftKey) {
  int top = 0;
  if (albumLayout == 0) {
    top = kPictureTopLines * l.smallFontHeight + l.Scaled(kPictureTopUnits);
  } else if (noSoftKey) {
    top = p.topBar + p.songBarHeight;
  } else {
    top = p.height - p.stripHeight - p.pictureBox;
  }
  return std::max(top, 0);
}

}  // namespace

NowPlayingSizes NowPlayingSizesOf(const Skin& skin, int smallLineHeight) {
  NowPlayingSizes s;
  s.buttonWidth = skin.play.width();
  s.buttonHeight = skin.play.height();
  s.volumeBarWidth = skin.volumeBarOff.width();
  s.volumeBarHeight = skin.volumeBarOff.height();
  s.volumeKnobWidth = skin.volumeKnob.width();
  s.volumeKnobHeight = skin.volumeKnob.height();
  s.seekBarWidth = skin.seekBarOff.width();
  s.seekBarHeight = skin.seekBarOff.height();
  s.seekKnobWidth = skin.seekKnob.width();
  s.seekKnobHeight = skin.seekKnob.height();
  // Repeat and shuffle take one frame's width, since their pictures hold the frames side by side.
  s.repeatWidth = skin.repeatFrameWidth;
  s.repeatHeight = skin.repeat.height();
  s.shuffleWidth = skin.shuffleFrameWidth;
  s.shuffleHeight = skin.shuffle.height();
  s.barButtonsWidth = skin.barButtons.width();
  s.barButtonHeight = skin.barButtons.height();
  s.songBarHeight = skin.songBar.height;
  s.smallLineHeight = smallLineHeight;
  return s;
}

NowPlayingPositions ComputeNowPlayingPositions(const Layout& layout, int width, int height,
                                               const NowPlayingSizes& sizes, uint8_t albumLayout, bool noSoftKey) {
  NowPlayingPositions p;
  p.sizes = sizes;
  p.width = width;
  p.height = height;
  p.topBar = layout.topBarHeight;
  p.songBarHeight = sizes.songBarHeight;
  p.controlRow = !noSoftKey;
  p.pictureBox = layout.largeCover;
  PlaceSongBar(layout, sizes, p);
  PlaceControlRow(layout, sizes, albumLayout, p);
  PlaceOverlay(layout, sizes, p);
  p.pictureTop = PictureTop(layout, p, albumLayout, noSoftKey);
  p.pictureOnStrip = albumLayout != 0 && !noSoftKey;
  p.flowBaseline = height - p.songBarHeight;
  // A cover strip is half the room beside the box: with width 240 and a 200-pixel box that is 20,
  // raised to the scaled minimum when that is larger.
  p.coverStripWidth = std::max((width - p.pictureBox) / 2, layout.Scaled(kCoverStripUnits));
  return p;
}

int PictureTopFor(const NowPlayingPositions& p, int pictureHeight) {
  if (!p.pictureOnStrip) return p.pictureTop;
  // A picture on the strip rests on the strip's top, so a shorter one sits lower: with height 320,
  // strip 50 and a 150-pixel picture, the top is 120.
  return std::max(p.height - p.stripHeight - pictureHeight, 0);
}

}  // namespace mivo
