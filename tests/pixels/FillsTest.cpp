/*
 * Tests DrawHLine and FillBrushRect against a reference built by writing logical pixels one at a
 * time. TurnedFillTest repeats this for each of the four rotations, so the fills must reach
 * exactly the physical pixels that LogicalPixel maps to. The remaining tests cover GDI output
 * mode, where turning depends on the call, plus alpha blending and drawing with no brush selected.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "pixels/Fills.h"
#include "pixels/SurfaceFixtures.h"

namespace mivo {
namespace {

constexpr uint16_t kColour = 0xFFFF;

// The screen that results from painting the logical pixels [x1, x2) × [y1, y2) (clipped) in colour.
std::vector<uint16_t> LogicalRectPainted(int rotation, int x1, int y1, int x2, int y2) {
  Display display = test::MakeDisplay(5, 4, kRgb565, rotation);
  for (int y = std::max(y1, 0); y < std::min(y2, display.logicalHeight()); ++y) {
    for (int x = std::max(x1, 0); x < std::min(x2, display.logicalWidth()); ++x) display.LogicalPixel(x, y) = kColour;
  }
  return test::ScreenOf(display);
}

class TurnedFillTest : public ::testing::TestWithParam<int> {};

TEST_P(TurnedFillTest, LinesReachTheSamePixelsAsTheLogicalRow) {
  const int rotation = GetParam();
  struct Case {
    int x1, y, x2;
  };
  // The cases include reversed ends (3 to 1), ends past both edges, rows off the screen above and
  // below, and an empty line from 2 to 2.
  const Case cases[] = {{0, 0, 3}, {1, 2, 4}, {3, 1, 1}, {-2, 3, 9}, {0, 9, 3}, {2, -1, 4}, {2, 2, 2}};
  for (const Case& c : cases) {
    Display display = test::MakeDisplay(5, 4, kRgb565, rotation);
    // An alpha of 32 writes the colour outright. The reference orders the ends with min and max,
    // so the line covers the pixels from the smaller end up to, but not including, the larger.
    DrawHLine(display, c.x1, c.y, c.x2, kColour, rotation, 32);
    EXPECT_EQ(test::ScreenOf(display),
              LogicalRectPainted(rotation, std::min(c.x1, c.x2), c.y, std::max(c.x1, c.x2), c.y + 1))
        << "line " << c.x1 << ".." << c.x2 << " at " << c.y;
  }
}

TEST_P(TurnedFillTest, RectanglesReachTheSamePixelsAsTheLogicalRectangle) {
  const int rotation = GetParam();
  struct Case {
    int x1, y1, x2, y2;
  };
  // The cases include reversed corners, rectangles partly off the screen, and rectangles wholly
  // off it in the positive or negative direction.
  const Case cases[] = {{0, 0, 2, 3}, {3, 3, 1, 1}, {-5, -5, 2, 2}, {1, 1, 99, 99}, {7, 7, 9, 9}, {-4, 0, -1, 2}};
  const Brush white = MakeBrush(kColour);
  for (const Case& c : cases) {
    Display display = test::MakeDisplay(5, 4, kRgb565, rotation);
    display.SelectBrush(&white);
    FillBrushRect(display, c.x1, c.y1, c.x2, c.y2, 32, rotation, false);
    EXPECT_EQ(test::ScreenOf(display), LogicalRectPainted(rotation, std::min(c.x1, c.x2), std::min(c.y1, c.y2),
                                                          std::max(c.x1, c.x2), std::max(c.y1, c.y2)))
        << "rectangle " << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
}

INSTANTIATE_TEST_SUITE_P(Rotations, TurnedFillTest,
                         ::testing::Values(kRotation0, kRotation90, kRotation180, kRotation270));

TEST(FillsTest, GdiOutputIsNotTurnedForLinesAndOnRequestForFills) {
  const Brush white = MakeBrush(kColour);
  Display display = test::MakeDisplay(5, 4, kRgb565, kRotation90);
  // In GDI mode DrawHLine ignores the rotation argument and draws in physical coordinates.
  // FillBrushRect stays unturned when its last flag is true and turns when it is false.
  display.SetOutputMode(OutputMode::kGdi);
  display.SelectBrush(&white);
  DrawHLine(display, 0, 1, 3, kColour, kRotation90, 32);
  EXPECT_EQ(test::ScreenOf(display), LogicalRectPainted(kRotation0, 0, 1, 3, 2));

  display.Clear(0);
  FillBrushRect(display, 0, 0, 2, 1, 32, kRotation90, true);
  EXPECT_EQ(test::ScreenOf(display), LogicalRectPainted(kRotation0, 0, 0, 2, 1));
  display.Clear(0);
  FillBrushRect(display, 0, 0, 2, 1, 32, kRotation90, false);
  EXPECT_EQ(test::ScreenOf(display), LogicalRectPainted(kRotation90, 0, 0, 2, 1));
}

TEST(FillsTest, AlphaBlendsTheColourAndNoBrushDrawsNothing) {
  constexpr uint16_t background = 0x4618, highlight = 0x539E;
  Display display = test::MakeDisplay(3, 1);
  std::fill(display.backBuffer().begin(), display.backBuffer().end(), background);
  // With no brush selected the fill leaves every pixel as it was.
  FillBrushRect(display, 0, 0, 3, 1, 32, kRotation0, false);
  EXPECT_EQ(test::ScreenOf(display), std::vector<uint16_t>(3, background)) << "no brush selected";

  const Brush brush = MakeBrush(highlight);
  display.SelectBrush(&brush);
  // Alpha 18 blends with kRgb565.Blend. The line from 3 to 2 covers pixel 2 alone, and alpha 0
  // leaves it untouched.
  FillBrushRect(display, 0, 0, 2, 1, 18, kRotation0, false);
  DrawHLine(display, 3, 0, 2, highlight, kRotation0, 0);
  const uint16_t blended = kRgb565.Blend(highlight, background, 18);
  EXPECT_EQ(test::ScreenOf(display), (std::vector<uint16_t>{blended, blended, background}));
  // Alpha 40, above 32, stores the plain colour with no blending.
  DrawHLine(display, 3, 0, 2, highlight, kRotation0, 40);
  EXPECT_EQ(display.backBuffer()[2], highlight);
}

}  // namespace
}  // namespace mivo
