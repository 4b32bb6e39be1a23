/*
 * Tests DrawStatusBar, which blends a dark band and its items (signal bars, battery gauge, icons,
 * operator name or logo, clock) over the top rows of the display at a fade level. It also tests
 * AdvanceStatusBar, which steps that level and the battery blink. Each drawing test fills the Skin
 * brushes and a StatusState, draws, and reads single pixels back. At level 32 the band is drawn at
 * alpha 20 and the items at alpha 29 over what lay beneath.
 */
#include "ui/StatusBar.h"

#include <gtest/gtest.h>

#include "pixels/SurfaceFixtures.h"

namespace mivo {
namespace {

constexpr int kWidth = 240;

class StatusBarTest : public testing::Test {
 protected:
  StatusBarTest() : display_(test::MakeDisplay(kWidth, 320)), layout_(ComputeLayout(0, kWidth, 320, false)) {
    skin_.black = MakeBrush(0);
    skin_.lightGrey = MakeBrush(kRgb565.MakeColour(230, 230, 230));
    status_.batteryPercent = 101;  // no gauge unless a test wants one
    state_.status = &status_;
  }

  uint16_t At(int x, int y) { return display_.LogicalPixel(x, y); }
  // Light grey over black at the given alpha, which is the colour of an item on a cleared display.
  uint16_t Grey(int alpha) const { return kRgb565.Blend(skin_.lightGrey.colour, 0, static_cast<uint32_t>(alpha)); }
  // level is the fade level: 32 is fully shown and 0 draws nothing.
  void Draw(int level) { DrawStatusBar(display_, skin_, layout_, state_, level); }

  Display display_;
  Layout layout_;
  Skin skin_;
  StatusState status_;
  StatusBarState state_;
};

// With no signal, each of the five bars is a one-row stub at row 11, three columns wide, at x = 1,
// 5, 9, 13 and 17.
TEST_F(StatusBarTest, SignalZeroDrawsFiveStubs) {
  status_.signalBars = 0;
  Draw(32);
  for (int i = 0; i < 5; ++i) {
    const int x = 1 + i * 4;
    EXPECT_EQ(At(x, 11), Grey(29)) << i;
    EXPECT_EQ(At(x + 2, 11), Grey(29)) << i;
    EXPECT_EQ(At(x, 10), 0) << i;
    EXPECT_EQ(At(x, 12), 0) << i;
    EXPECT_EQ(At(x + 3, 11), 0) << i;  // bars are 3 wide
  }
}

TEST_F(StatusBarTest, SignalBarsGrowToTheRight) {
  status_.signalBars = 3;
  Draw(32);
  // Each lit bar rises two rows higher than the one before, from a top of 10 through 8 to 6, and
  // all reach down to row 11; the two unlit bars stay stubs.
  const int tops[] = {10, 8, 6, 11, 11};
  for (int i = 0; i < 5; ++i) {
    const int x = 1 + i * 4;
    EXPECT_EQ(At(x, tops[i]), Grey(29)) << i;
    EXPECT_EQ(At(x, tops[i] - 1), 0) << i;
    EXPECT_EQ(At(x, 11), Grey(29)) << i;
  }
}

TEST_F(StatusBarTest, FadeLevelSetsTheAlphas) {
  std::fill(display_.backBuffer().begin(), display_.backBuffer().end(), 0xFFFF);
  status_.signalBars = 5;
  // At level 12, both the band over rows 0 to 15 and the items use alpha 12.
  Draw(12);
  const uint16_t dimmed = kRgb565.Blend(0, 0xFFFF, 12);  // the band darkens what lies under it
  EXPECT_EQ(At(100, 0), dimmed);
  EXPECT_EQ(At(kWidth - 1, 15), dimmed);
  EXPECT_EQ(At(100, 16), 0xFFFF);  // below the bar nothing changes
  // An item is blended over the already dimmed band, not over the screen beneath it.
  EXPECT_EQ(At(1, 11), kRgb565.Blend(skin_.lightGrey.colour, dimmed, 12));

  std::fill(display_.backBuffer().begin(), display_.backBuffer().end(), 0xFFFF);
  Draw(32);  // a full bar: background at 20, items at 29
  EXPECT_EQ(At(100, 0), kRgb565.Blend(0, 0xFFFF, 20));
  EXPECT_EQ(At(1, 11), kRgb565.Blend(skin_.lightGrey.colour, kRgb565.Blend(0, 0xFFFF, 20), 29));

  std::fill(display_.backBuffer().begin(), display_.backBuffer().end(), 0x1234);
  // Level 0 draws nothing, so every pixel keeps 0x1234.
  Draw(0);
  EXPECT_EQ(std::count(display_.backBuffer().begin(), display_.backBuffer().end(), 0x1234),
            static_cast<long>(display_.pixelCount()));
}

TEST_F(StatusBarTest, BatteryGaugeGrowsWithTheCharge) {
  const uint16_t red = kRgb565.MakeColour(230, 0, 0);
  status_.batteryColour = kGaugeRed;
  // The gauge starts 18 columns from the right edge, at x = 222 on this 240-wide screen.
  const int x = kWidth - 18;
  struct Case {
    int percent;
    int width;  // (7 × (L + 2)) / 50
  };
  // The formula gives 7 × 102 / 50 = 14 at 100 and 7 × 17 / 50 = 2 at 15 in integer division,
  // while 101 draws no fill at all.
  for (const Case& c : {Case{100, 14}, Case{50, 7}, Case{15, 2}, Case{0, 0}, Case{101, 0}}) {
    display_.Clear(0);
    status_.batteryPercent = static_cast<uint8_t>(c.percent);
    // The fill's alpha is the blink value, here held at 29.
    status_.batteryBlink = 29;
    Draw(32);
    for (int dx = 0; dx < 16; ++dx) {
      EXPECT_EQ(At(x + dx, 8), dx < c.width ? kRgb565.Blend(red, 0, 29) : 0) << c.percent << " at " << dx;
    }
    // A drawn gauge has its outline from row 5 to row 10.
    if (c.width > 0) {
      EXPECT_NE(At(x, 5), 0) << c.percent;
      EXPECT_EQ(At(x, 4), 0) << c.percent;
      EXPECT_NE(At(x, 10), 0) << c.percent;
      EXPECT_EQ(At(x, 11), 0) << c.percent;
    }
  }
}

TEST_F(StatusBarTest, IconsAreRightAlignedFromTheirEdge) {
  // An icon strip whose every pixel says which icon it belongs to.
  const int stripWidth = SystemStripIcon(kBatteryOutlineIcon, 0).x + SystemStripIcon(kBatteryOutlineIcon, 0).width;
  std::vector<uint16_t> pixels(static_cast<size_t>(stripWidth) * 16);
  for (int index = 1; index <= kBatteryOutlineIcon; ++index) {
    const StripIcon icon = SystemStripIcon(index, 0);
    for (int y = 0; y < 16; ++y) {
      for (int x = icon.x; x < icon.x + icon.width; ++x) pixels[static_cast<size_t>(y * stripWidth + x)] = 0x100 + index;
    }
  }
  skin_.systemIcons = test::MakeSurface(stripWidth, 16, pixels);
  // Values are icon indices, and 0 leaves its slot empty.
  status_.StatusIcons = {2, 0, 5, 6, 7};  // slot 1 off; slot 4 (data) is never drawn
  Draw(32);
  // Icons end 21 columns from the right edge, at x = 219, and the last shown slot is rightmost.
  // Each is 14 columns wide: icon 6 covers 205 to 218, icon 5 covers 191 to 204, and icon 2 covers
  // 177 to 190.
  const int right = kWidth - 21;
  // The lambda's argument is an icon index, not a column.
  const auto iconAt = [&](int x) { return kRgb565.Blend(static_cast<uint16_t>(0x100 + x), 0, 29); };
  EXPECT_EQ(At(right, 8), 0);
  EXPECT_EQ(At(right - 1, 8), iconAt(6));
  EXPECT_EQ(At(right - 14, 8), iconAt(6));
  EXPECT_EQ(At(right - 15, 8), iconAt(5));
  EXPECT_EQ(At(right - 29, 8), iconAt(2));
  EXPECT_EQ(At(right - 42, 8), iconAt(2));
  EXPECT_EQ(At(right - 43, 8), 0);
}

TEST_F(StatusBarTest, OperatorLogoWinsOverTheNameAndTheClockIsCentred) {
  const Surface logo = test::MakeSurface(4, 2, std::vector<uint16_t>(8, 0x0F0F));
  const Surface name = test::MakeSurface(3, 3, {0, 0x00F0, 0x00F0, 0x00F0, 0x00F0, 0x00F0, 0x00F0, 0x00F0, 0x00F0});
  const Surface clock = test::MakeSurface(10, 4, [] {
    std::vector<uint16_t> p(40, 0x7777);
    p[0] = 0x2222;  // the key colour: not drawn
    return p;
  }());
  state_.operatorLogo = &logo;
  state_.operatorText = &name;
  state_.clockText = &clock;
  Draw(32);
  const StatusBarLayout bar = ComputeStatusBarLayout(layout_);
  // The 4x2 logo sits at operatorX on rows 7 and 8, and row 6 above it stays black.
  EXPECT_EQ(At(bar.operatorX, 7), kRgb565.Blend(0x0F0F, 0, 29));
  EXPECT_EQ(At(bar.operatorX + 3, 8), kRgb565.Blend(0x0F0F, 0, 29));
  EXPECT_EQ(At(bar.operatorX, 6), 0);
  // The 10x4 clock spans clockX - 5 to clockX + 4 on rows 6 to 9, centred on clockX.
  EXPECT_EQ(At(bar.clockX - 5, 6), 0);  // the key pixel
  EXPECT_EQ(At(bar.clockX - 4, 6), kRgb565.Blend(0x7777, 0, 29));
  EXPECT_EQ(At(bar.clockX + 4, 9), kRgb565.Blend(0x7777, 0, 29));
  EXPECT_EQ(At(bar.clockX + 5, 9), 0);

  // Without a logo the operator text is drawn instead, with its first row at row 6.
  state_.operatorLogo = nullptr;
  display_.Clear(0);
  Draw(32);
  EXPECT_EQ(At(bar.operatorX + 1, 6), kRgb565.Blend(0x00F0, 0, 29));
}

TEST(StatusBarFadeTest, FadesInAndOutByFourAndPulsesWhileCharging) {
  StatusBarFade fade;
  StatusState status;
  StatusBarState bar;
  bar.status = &status;
  int frames = 0;
  while (AdvanceStatusBar(fade, bar)) ++frames;
  EXPECT_EQ(fade.level, 32);
  EXPECT_EQ(frames, 7);
  // Hiding steps the level down by the same 4.
  fade.shown = false;
  EXPECT_TRUE(AdvanceStatusBar(fade, bar));
  EXPECT_EQ(fade.level, 28);
  while (AdvanceStatusBar(fade, bar)) {
  }
  EXPECT_EQ(fade.level, 0);
  EXPECT_EQ(status.batteryBlink, 29);  // on battery the gauge stays still

  // With externalPower 1 the blink advances each step and wraps from 44 to 3; at 2 it holds still.
  status.externalPower = 1;
  status.batteryBlink = 43;
  AdvanceStatusBar(fade, bar);
  EXPECT_EQ(status.batteryBlink, 44);
  AdvanceStatusBar(fade, bar);
  EXPECT_EQ(status.batteryBlink, 3);
  status.externalPower = 2;  // full: no more pulsing
  AdvanceStatusBar(fade, bar);
  EXPECT_EQ(status.batteryBlink, 3);
}

}  // namespace
}  // namespace mivo
