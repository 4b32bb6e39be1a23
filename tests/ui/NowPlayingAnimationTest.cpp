// The Now Playing screen's frame-by-frame animations: the layers' fades, the press glow and the
// marquee of a song-bar line.
#include <gtest/gtest.h>

#include <vector>

#include "pixels/Blit.h"
#include "pixels/SurfaceFixtures.h"
#include "ui/LayerFade.h"
#include "ui/Marquee.h"
#include "ui/NowPlayingState.h"
#include "ui/PressGlow.h"

namespace mivo {
namespace {

struct FadeCase {
  const char* layer;
  LayerFade fade;
  std::vector<int> levelsShowing;  // after each frame from hidden
};

class Fades : public testing::TestWithParam<FadeCase> {};

TEST_P(Fades, StepUpToTheMaximumAndBackToZero) {
  const FadeCase& c = GetParam();
  LayerFade fade = c.fade;
  // The fade starts hidden, at level 0, and is then wanted shown.
  fade.level = 0;
  fade.shown = true;
  for (int expected : c.levelsShowing) {
    EXPECT_TRUE(fade.Moving()) << c.layer;
    fade.Advance();
    EXPECT_EQ(fade.level, expected) << c.layer;
    // Fading is true only while the level is below its maximum.
    EXPECT_EQ(fade.Fading(), expected < fade.maximum) << c.layer << " redraws while between 0 and the maximum";
  }
  EXPECT_FALSE(fade.Moving()) << c.layer;
  fade.Advance();
  EXPECT_EQ(fade.level, fade.maximum) << c.layer << " stays at its maximum";
  fade.shown = false;
  // Starting one from the end skips the maximum itself. A song-bar fade thus falls 24, 16, 8 and
  // then 0.
  for (auto it = c.levelsShowing.rbegin() + 1; it != c.levelsShowing.rend(); ++it) {
    fade.Advance();
    EXPECT_EQ(fade.level, *it) << c.layer;
  }
  fade.Advance();
  EXPECT_EQ(fade.level, 0) << c.layer;
  EXPECT_FALSE(fade.Visible()) << c.layer;
  EXPECT_FALSE(fade.Moving()) << c.layer;
}

const NowPlayingState kFresh;

// The song bar and the tab bar step by 8 up to 32. The overlay steps by 5 up to 30.
INSTANTIATE_TEST_SUITE_P(Layers, Fades,
                         testing::Values(FadeCase{"song bar", kFresh.songBar, {8, 16, 24, 32}},
                                         FadeCase{"overlay", kFresh.overlay, {5, 10, 15, 20, 25, 30}},
                                         FadeCase{"tab bar", kFresh.tabBar, {8, 16, 24, 32}}));

TEST(LayerFade, AStepPastTheEndStopsAtTheEnd) {
  // With 5 per step, 30 would pass 32 and 3 would pass 0. Each stops at its end instead.
  LayerFade fade{5, 32, 30, true};
  fade.Advance();
  EXPECT_EQ(fade.level, 32);
  fade = {5, 32, 3, false};
  fade.Advance();
  EXPECT_EQ(fade.level, 0);
}

TEST(LayerFade, ANowPlayingScreenStartsWithTheSongBarWantedAndTheOthersNot) {
  EXPECT_TRUE(kFresh.songBar.shown);
  EXPECT_FALSE(kFresh.overlay.shown);
  EXPECT_FALSE(kFresh.tabBar.shown);
  EXPECT_EQ(kFresh.songBar.maximum, 32);
  EXPECT_EQ(kFresh.overlay.maximum, 30);
  EXPECT_EQ(kFresh.tabBar.maximum, 32);
}

TEST(PressGlow, FadesThroughItsFiveLevels) {
  PressGlow glow;
  EXPECT_FALSE(glow.Active());
  glow.Start();
  std::vector<int> levels;
  while (glow.Active()) {
    levels.push_back(glow.level());
    glow.Tick();
  }
  // The glow starts at 30 and falls by 7 on each tick. After 2 it is no longer active, and it
  // reads 0 after the next tick.
  EXPECT_EQ(levels, (std::vector<int>{30, 23, 16, 9, 2}));
  glow.Tick();
  EXPECT_EQ(glow.level(), 0);
}

TEST(PressGlow, IsCentredOnTheControlAndCappedByItsLayer) {
  const uint16_t white = 0xFFFF;
  const Surface picture = test::MakeSurface(2, 2, {white, white, white, white});
  auto draw = [&](int cap) {
    Display display = test::MakeDisplay(12, 12);
    PressGlow glow;
    glow.Start();
    // Taken as a 6 × 4 box at (2, 4), the box's centre is (5, 6), so the 2 × 2 picture covers x
    // 4–5 and y 5–6, as the checks below expect.
    glow.Draw(display, picture, 2, 4, 6, 4, cap);
    return display;
  };
  Display full = draw(32);
  // White blended over the black screen at the glow's level of 30.
  EXPECT_EQ(full.LogicalPixel(4, 5), kRgb565.Blend(white, 0, 30)) << "the glow's own level";
  EXPECT_EQ(full.LogicalPixel(5, 6), kRgb565.Blend(white, 0, 30));
  EXPECT_EQ(full.LogicalPixel(3, 5), 0) << "left of the centred glow";
  EXPECT_EQ(full.LogicalPixel(4, 7), 0) << "below it";
  Display faded = draw(12);
  EXPECT_EQ(faded.LogicalPixel(4, 5), kRgb565.Blend(white, 0, 12)) << "capped by the layer's level";
  PressGlow idle;
  Display idleDisplay = test::MakeDisplay(12, 12);
  idle.Draw(idleDisplay, picture, 2, 4, 6, 4, 32);
  // 144 is the 12 × 12 screen, left all black.
  EXPECT_EQ(test::ScreenOf(idleDisplay), std::vector<uint16_t>(144, 0)) << "no glow without a press";
}

TEST(Marquee, ATextThatFitsNeverMoves) {
  Marquee m;
  // A 50-pixel text in a 50-pixel room fits, so the marquee never moves.
  m.Reset(50, 50, 0);
  EXPECT_FALSE(m.Scrolls());
  for (uint32_t now = 60; now < 6000; now += 60) m.Tick(now, 10);
  EXPECT_EQ(m.position(), 0);
}

TEST(Marquee, WaitsThirtyFiveFramesMovesByTimeAndStartsAgainAfterALap) {
  Marquee m;
  m.Reset(100, 50, 1000);
  ASSERT_TRUE(m.Scrolls());
  // A lap is the text width plus a fifth of the room: 100 + 10 = 110.
  EXPECT_EQ(m.Lap(), 100 + 50 / 5);
  uint32_t now = 1000;
  for (int frame = 0; frame < kMarqueePauseFrames; ++frame) {
    m.Tick(now += 60, 6);
    EXPECT_EQ(m.position(), 0) << "frame " << frame;
  }
  m.Tick(now += 60, 6);
  // After the pause, a 60 ms frame moves the text by the full step of 6.
  EXPECT_DOUBLE_EQ(m.position(), 6);
  m.Tick(now += 30, 6);
  // Half a frame's time, 30 ms, moves it by half a step: 6 + 3 = 9.
  EXPECT_DOUBLE_EQ(m.position(), 9) << "the step follows the time since the last one";
  for (int frame = 0; frame < 16; ++frame) m.Tick(now += 60, 6);
  // Sixteen more full steps add 96, so the position reaches 105.
  EXPECT_DOUBLE_EQ(m.position(), 105);
  m.Tick(now += 60, 6);
  // The next step would reach 111, past the 110-pixel lap, so the position wraps to 0 and the
  // pause count restarts.
  EXPECT_EQ(m.position(), 0) << "the second copy reached the start";
  EXPECT_EQ(m.pausedFrames(), 0);
  m.Tick(now += 60, 6);
  EXPECT_EQ(m.position(), 0) << "and waits again";
}

TEST(Marquee, ARestartedClockDoesNotJumpByTheTimeAway) {
  Marquee m;
  m.Reset(100, 50, 0);
  uint32_t now = 0;
  // The loop runs one frame past the pause, so the text has started moving before the clock jumps.
  for (int frame = 0; frame <= kMarqueePauseFrames; ++frame) m.Tick(now += 60, 1);
  const double before = m.position();
  now += 100000;
  // Restarting the clock drops the 100000 ms gap. The next tick then moves by a single 60 ms
  // frame's step.
  m.RestartClock(now);
  m.Tick(now += 60, 1);
  EXPECT_DOUBLE_EQ(m.position(), before + 1);
}

// A 30-pixel text with pixels numbered 1..30 in a room of 20 from x 5 on a 40-pixel screen.
class MarqueeDraw : public testing::Test {
 protected:
  // NumberedSurface gives each of the 30 pixels its column number plus one, so each screen pixel
  // shows which text column it came from.
  MarqueeDraw() : text(test::NumberedSurface(30, 1)) { marquee.Reset(30, 20, 0); }
  // Scrolled by 10 pixels per frame after the pause.
  std::vector<uint16_t> DrawnAfter(int movingFrames) {
    uint32_t now = 0;
    // The pause frames come first and move nothing. After them, each frame moves 10 pixels.
    for (int frame = 0; frame < kMarqueePauseFrames + movingFrames; ++frame) marquee.Tick(now += 60, 10);
    Display display = test::MakeDisplay(40, 1);
    marquee.Draw(display, text, 5, 0, SRCCOPY, kOpaque);
    return test::ScreenOf(display);
  }
  Surface text;
  Marquee marquee;
};

TEST_F(MarqueeDraw, AtTheStartTheTextIsCutToItsRoom) {
  const std::vector<uint16_t> screen = DrawnAfter(0);
  // The room spans x 5 to 24 and shows text pixels 1 to 20. Columns 20 to 29 are cut off.
  for (int x = 0; x < 40; ++x) EXPECT_EQ(screen[x], x >= 5 && x < 25 ? x - 4 : 0) << x;
}

TEST_F(MarqueeDraw, TheSecondCopyFollowsAFifthOfTheRoomBehind) {
  const std::vector<uint16_t> screen = DrawnAfter(2);  // scrolled by 20: the lap is 34
  for (int x = 0; x < 40; ++x) {
    uint16_t expected = 0;
    // The first copy starts 20 pixels left of the room at x 5. Its columns 20–29 therefore fall on
    // x 5–14, with pixel values x + 16.
    if (x >= 5 && x < 15) expected = static_cast<uint16_t>(x + 16);  // columns 20..29 of the first copy
    // The second copy starts a lap after the first, 34 - 20 = 14 pixels into the room, so at x 19.
    if (x >= 19 && x < 25) expected = static_cast<uint16_t>(x - 18);  // columns 0..5 of the second
    EXPECT_EQ(screen[x], expected) << x;
  }
}

TEST_F(MarqueeDraw, ATextThatFitsIsDrawnWhole) {
  // A room of 30 fits the 30-pixel text, so the moving frames leave it unmoved and shown whole.
  marquee.Reset(30, 30, 0);
  const std::vector<uint16_t> screen = DrawnAfter(3);
  for (int x = 0; x < 40; ++x) EXPECT_EQ(screen[x], x >= 5 && x < 35 ? x - 4 : 0) << x;
}

}  // namespace
}  // namespace mivo
