#include "ui/Layout.h"

#include <gtest/gtest.h>

namespace mivo {
namespace {

TEST(LayoutTest, ShiftFollowsTheScreensDotsPerInch) {
  const std::pair<int, int> cases[] = {{96, 0}, {131, 0}, {191, 0}, {192, 1}, {288, 1}};
  for (const auto& [dpi, shift] : cases) EXPECT_EQ(LayoutShiftForDpi(dpi), shift) << dpi;
}

TEST(LayoutTest, HighResolutionDoublesEveryFixedSize) {
  // The same 480 x 640 screen, once reporting 192 dpi and once 96.
  const Layout high = ComputeLayout(LayoutShiftForDpi(192), 480, 640, false);
  const Layout low = ComputeLayout(LayoutShiftForDpi(96), 480, 640, false);
  EXPECT_EQ(high.unit, 2);
  EXPECT_EQ(low.unit, 1);
  const std::pair<int Layout::*, int> sizes[] = {
      {&Layout::topBarHeight, 16},    {&Layout::listRowHeight, 30},    {&Layout::nowPlayingBlock, 50},
      {&Layout::smallCover, 33},      {&Layout::listFontHeight, 14},   {&Layout::headingFontHeight, 16},
      {&Layout::smallFontHeight, 13},
  };
  for (const auto& [field, size] : sizes) {
    EXPECT_EQ(low.*field, size);
    EXPECT_EQ(high.*field, 2 * size);
  }
}

TEST(LayoutTest, CoversFollowTheScreen) {
  struct Case {
    int shift, width, height;
    bool openGl;
    int largeCover, flowCover, flowSide;
  };
  const Case cases[] = {
      {1, 480, 800, false, 480, 324, 202},  // portrait: the cover is as wide as the screen
      {1, 800, 480, false, 480, 324, 202},  // landscape: the same cover
      {0, 240, 320, false, 210, 132, 86},   // a short screen leaves 110 for the bars
      {1, 480, 480, false, 420, 264, 172},  // square screens get 80 << s back
      {1, 480, 800, true, 480, 128, 104},   // OpenGL ES draws covers of a fixed size
      {1, 100, 150, false, 0, 0, 40},       // no room for a cover at all: none, not a negative one
  };
  for (const Case& c : cases) {
    const Layout l = ComputeLayout(c.shift, c.width, c.height, c.openGl);
    EXPECT_EQ(l.largeCover, c.largeCover) << c.width << "x" << c.height;
    EXPECT_EQ(l.flowCover, c.flowCover) << c.width << "x" << c.height;
    EXPECT_EQ(l.flowSideWidth, c.flowSide) << c.width << "x" << c.height;
  }
}

TEST(LayoutTest, TouchThirdsSplitTheScreen) {
  const Layout l = ComputeLayout(1, 480, 800, false);
  EXPECT_EQ(l.thirdLeft, 160);
  EXPECT_EQ(l.thirdRight, 320);
  EXPECT_EQ(l.thirdTop, 266);
  EXPECT_EQ(l.thirdBottom, 534);
}

TEST(LayoutTest, StatusBarPartsSitAtTheirPlaces) {
  const StatusBarLayout bar = ComputeStatusBarLayout(ComputeLayout(1, 480, 800, false));
  EXPECT_EQ(bar.signalX, 2);
  EXPECT_EQ(bar.clockX, 240);
  EXPECT_EQ(bar.batteryX, 480 - 36);
  EXPECT_EQ(bar.iconsRight, 480 - 42);
  EXPECT_GT(bar.operatorX, 2 + 4 * 8 + 6);  // right of the fifth signal bar
}

TEST(LayoutTest, SongBarIsTallEnoughForItsLinesAndAtLeast42Units) {
  const Layout l = ComputeLayout(1, 480, 800, false);
  EXPECT_EQ(ComputeSongBarLayout(l, 33, 27, 4, 120).height, 84);
  EXPECT_EQ(ComputeSongBarLayout(l, 50, 40, 4, 120).height, 94);
  const SongBarLayout bar = ComputeSongBarLayout(l, 33, 27, 4, 121);
  EXPECT_EQ(bar.buttonHalfWidth, 60);
  EXPECT_EQ(bar.textX, 64);
  EXPECT_EQ(bar.textMaxWidth, 480 - 8 - 121);
}

}  // namespace
}  // namespace mivo
