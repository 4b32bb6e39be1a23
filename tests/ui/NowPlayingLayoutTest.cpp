// Where the Now Playing screen puts its layers at 480 × 800 (layout shift 1) and 240 × 320 (shift
// 0), for each album layout, with and without the control row, and after a turn to landscape.
#include "ui/NowPlayingLayout.h"

#include <gtest/gtest.h>

namespace mivo {
namespace {

// The skin's picture sizes at shift 1; shift 0 halves them.
NowPlayingSizes SizesFor(int shift) {
  NowPlayingSizes s;
  auto half = [shift](int n) { return shift == 1 ? n : n / 2; };
  s.buttonWidth = s.buttonHeight = half(80);
  s.volumeBarWidth = half(240), s.volumeBarHeight = half(12);
  s.volumeKnobWidth = s.volumeKnobHeight = half(24);
  s.seekBarWidth = half(200), s.seekBarHeight = half(8);
  s.seekKnobWidth = s.seekKnobHeight = half(20);
  s.repeatWidth = half(48), s.repeatHeight = half(40);
  s.shuffleWidth = half(48), s.shuffleHeight = half(40);
  s.barButtonsWidth = half(120), s.barButtonHeight = half(84);
  s.songBarHeight = half(84);
  s.smallLineHeight = shift == 1 ? 27 : 14;
  return s;
}

NowPlayingPositions Positions(int shift, int width, int height, uint8_t albumLayout, bool noSoftKey) {
  const Layout layout = ComputeLayout(shift, width, height, false);
  return ComputeNowPlayingPositions(layout, width, height, SizesFor(shift), albumLayout, noSoftKey);
}

struct ControlRowCase {
  int shift, width, height;
  uint8_t albumLayout;
  int stripTop, stripHeight, playX, previousX, nextX, volumeX, volumeY, volumeKnobY;
};

class ControlRow : public testing::TestWithParam<ControlRowCase> {};

TEST_P(ControlRow, ButtonsAndVolumeBarStandOnTheStrip) {
  const ControlRowCase& c = GetParam();
  const NowPlayingPositions p = Positions(c.shift, c.width, c.height, c.albumLayout, false);
  EXPECT_TRUE(p.controlRow);
  EXPECT_EQ(p.stripHeight, c.stripHeight);
  EXPECT_EQ(p.stripTop, c.stripTop);
  EXPECT_EQ(p.buttonY, c.stripTop);
  EXPECT_EQ(p.playX, c.playX);
  EXPECT_EQ(p.previousX, c.previousX);
  EXPECT_EQ(p.nextX, c.nextX);
  EXPECT_EQ(p.volumeX, c.volumeX);
  EXPECT_EQ(p.volumeY, c.volumeY);
  EXPECT_EQ(p.volumeKnobY, c.volumeKnobY);
  EXPECT_EQ(p.volumeWidth, SizesFor(c.shift).volumeBarWidth);
}

// Play at (W − 80) / 2; previous and next (9 << s) + 2 buttons away; the volume bar centred at
// H + (36 << s) − strip; the strip 60 << s in album layout 1, else 50 << s.
INSTANTIATE_TEST_SUITE_P(Cases, ControlRow,
                         testing::Values(ControlRowCase{1, 480, 800, 0, 700, 100, 200, 22, 378, 120, 772, 766},
                                         ControlRowCase{1, 480, 800, 1, 680, 120, 200, 22, 378, 120, 752, 746},
                                         ControlRowCase{1, 480, 800, 2, 700, 100, 200, 22, 378, 120, 772, 766},
                                         ControlRowCase{0, 240, 320, 0, 270, 50, 100, 11, 189, 60, 306, 303},
                                         ControlRowCase{0, 240, 320, 1, 260, 60, 100, 11, 189, 60, 296, 293},
                                         ControlRowCase{0, 240, 320, 2, 270, 50, 100, 11, 189, 60, 306, 303},
                                         ControlRowCase{1, 800, 480, 2, 380, 100, 360, 182, 538, 280, 452, 446}));

struct PictureCase {
  int shift, width, height;
  uint8_t albumLayout;
  bool noSoftKey;
  int pictureTop;
};

class PictureTop : public testing::TestWithParam<PictureCase> {};

TEST_P(PictureTop, FollowsTheAlbumLayout) {
  const PictureCase& c = GetParam();
  const NowPlayingPositions p = Positions(c.shift, c.width, c.height, c.albumLayout, c.noSoftKey);
  EXPECT_EQ(p.pictureTop, c.pictureTop);
  EXPECT_EQ(PictureTopFor(p, p.pictureBox), c.pictureTop) << "a picture filling its box";
}

// Layout 0: 3 small-font lines (13 << s) + (20 << s); NoSoftKey: under the song bar (T + B);
// otherwise on the control strip, H − strip − the cover (480 at 480 × 800, 210 at 240 × 320); a
// landscape screen's cover does not fit above the strip, and the top stays at 0.
INSTANTIATE_TEST_SUITE_P(Cases, PictureTop,
                         testing::Values(PictureCase{1, 480, 800, 0, false, 118}, PictureCase{1, 480, 800, 1, false, 200},
                                         PictureCase{1, 480, 800, 2, false, 220}, PictureCase{1, 480, 800, 0, true, 118},
                                         PictureCase{1, 480, 800, 1, true, 116}, PictureCase{1, 480, 800, 2, true, 116},
                                         PictureCase{0, 240, 320, 0, false, 59}, PictureCase{0, 240, 320, 1, false, 50},
                                         PictureCase{0, 240, 320, 2, false, 60}, PictureCase{0, 240, 320, 2, true, 58},
                                         PictureCase{1, 800, 480, 2, false, 0}));

TEST(NowPlayingLayout, AShorterPictureStillStandsOnTheStrip) {
  const NowPlayingPositions onStrip = Positions(1, 480, 800, 2, false);
  EXPECT_EQ(PictureTopFor(onStrip, 300), 800 - 100 - 300);
  EXPECT_EQ(PictureTopFor(onStrip, 900), 0) << "never above the screen";
  const NowPlayingPositions fixedTop = Positions(1, 480, 800, 0, false);
  EXPECT_EQ(PictureTopFor(fixedTop, 300), 118);
  const NowPlayingPositions underBar = Positions(1, 480, 800, 2, true);
  EXPECT_EQ(PictureTopFor(underBar, 300), 116);
}

struct OverlayCase {
  int shift, width, height;
  int top, bottom, repeatX, repeatY, shuffleX, shuffleY, seekX, elapsedRight, remainingX, counterBottom;
};

class Overlay : public testing::TestWithParam<OverlayCase> {};

TEST_P(Overlay, BandIndicatorsSeekBarTimesAndCounter) {
  const OverlayCase& c = GetParam();
  for (uint8_t albumLayout : {0, 1, 2}) {
    const NowPlayingPositions p = Positions(c.shift, c.width, c.height, albumLayout, false);
    EXPECT_EQ(p.overlayTop, c.top);
    EXPECT_EQ(p.overlayBottom, c.bottom);
    EXPECT_EQ(p.repeatX, c.repeatX);
    EXPECT_EQ(p.repeatY, c.repeatY);
    EXPECT_EQ(p.shuffleX, c.shuffleX);
    EXPECT_EQ(p.shuffleY, c.shuffleY);
    EXPECT_EQ(p.seekX, c.seekX);
    EXPECT_EQ(p.elapsedRight, c.elapsedRight);
    EXPECT_EQ(p.remainingX, c.remainingX);
    EXPECT_EQ(p.counterBottom, c.counterBottom);
    // The seek bar lies inside the band, its knob centred on it.
    EXPECT_GE(p.seekY, p.overlayTop);
    EXPECT_LE(p.seekY + SizesFor(c.shift).seekBarHeight, p.overlayBottom);
    EXPECT_EQ(2 * p.seekKnobY + SizesFor(c.shift).seekKnobHeight, 2 * p.seekY + SizesFor(c.shift).seekBarHeight);
  }
}

// The band from T + B to T + 2B; repeat at 4 << s, shuffle at W − (3 << s) − its frame, both on the
// band's bottom; the times 6 << s beside the centred seek bar; the counter ends at (10 << s) + 2B.
INSTANTIATE_TEST_SUITE_P(Cases, Overlay,
                         testing::Values(OverlayCase{1, 480, 800, 116, 200, 8, 160, 426, 160, 140, 128, 352, 188},
                                         OverlayCase{0, 240, 320, 58, 100, 4, 80, 213, 80, 70, 64, 176, 94},
                                         OverlayCase{1, 800, 480, 116, 200, 8, 160, 746, 160, 300, 288, 512, 188}));

struct SongBarCase {
  int shift, width, height;
  int barButtonWidth, rightButtonX, barButtonY, textX, textRoom, smallCoverX, flowBaseline;
};

class SongBar : public testing::TestWithParam<SongBarCase> {};

TEST_P(SongBar, ButtonsAtTheEndsTextsBetween) {
  const SongBarCase& c = GetParam();
  const NowPlayingPositions p = Positions(c.shift, c.width, c.height, 2, false);
  EXPECT_EQ(p.barButtonWidth, c.barButtonWidth);
  EXPECT_EQ(p.rightButtonX, c.rightButtonX);
  EXPECT_EQ(p.barButtonY, c.barButtonY);
  EXPECT_EQ(p.textX, c.textX);
  EXPECT_EQ(p.textRoom, c.textRoom);
  EXPECT_EQ(p.smallCoverX, c.smallCoverX);
  EXPECT_EQ(p.flowBaseline, c.flowBaseline);
}

// Texts from half the bar-buttons picture + (2 << s), at most W − (4 << s) − the picture wide; the
// flow's baseline at H − B.
INSTANTIATE_TEST_SUITE_P(Cases, SongBar,
                         testing::Values(SongBarCase{1, 480, 800, 60, 420, 32, 64, 352, 414, 716},
                                         SongBarCase{0, 240, 320, 30, 210, 16, 32, 176, 207, 278}));

TEST(NowPlayingLayout, NoSoftKeyLeavesOutTheControlRow) {
  EXPECT_FALSE(Positions(1, 480, 800, 2, true).controlRow);
  EXPECT_FALSE(Positions(0, 240, 320, 0, true).controlRow);
}

TEST(NowPlayingLayout, TheCoverStripsAreTheRoomBesideTheCoverButNeverNarrow) {
  EXPECT_EQ(Positions(1, 480, 800, 2, false).coverStripWidth, 80) << "a cover as wide as the screen";
  EXPECT_EQ(Positions(1, 800, 480, 2, false).coverStripWidth, (800 - 480) / 2);
}

}  // namespace
}  // namespace mivo
