#include <gtest/gtest.h>

#include "pixels/Blit.h"
#include "pixels/SurfaceFixtures.h"
#include "pixels/Warp.h"

namespace mivo {
namespace {

using test::NumberedSurface;
using test::PixelsOf;

constexpr uint16_t kBackground = 0x1010;

TEST(WarpTest, CornersWithNeitherEdgePairFailWithoutTouchingTheDestination) {
  Surface dst = NumberedSurface(2, 2, 50);
  const uint32_t capacity = dst.pixelCapacity();
  EXPECT_FALSE(Warp(kRgb565, dst, NumberedSurface(4, 4), 0, 0, 4, 1, 0, 4, 5, 5, 0x10, true));
  EXPECT_FALSE(Warp(kRgb565, dst, NumberedSurface(4, 4), 0, 0, 0, 0, 0, 0, 0, 0, 0x10, false));
  EXPECT_FALSE(Warp(kRgb565, dst, Surface{}, 0, 0, 3, 0, 0, 3, 3, 3, 0x10, false));
  EXPECT_EQ(dst.width(), 2);
  EXPECT_EQ(dst.height(), 2);
  EXPECT_EQ(dst.pixelCapacity(), capacity);
  EXPECT_EQ(PixelsOf(dst), (std::vector<uint16_t>{50, 51, 52, 53}));
}

TEST(WarpTest, HorizontalEdgesSampleRowByRow) {
  struct Case {
    int x1, y1, x2, y2, x3, y3, x4, y4;
    int srcW, srcH, width, height;
    std::vector<uint16_t> pixels;
  };
  const uint16_t bg = kBackground;
  const Case cases[] = {
      // Facing: the right edge column itself falls outside the result and is cut.
      {0, 0, 3, 0, 0, 3, 3, 3, 4, 2, 3, 3, {bg, 2, 3, 1, 2, 3, 5, 6, 7}},
      // Narrowing towards the bottom.
      {0, 0, 5, 0, 2, 3, 3, 3, 4, 4, 5, 3, {bg, 1, 2, 2, 3, 5, 5, 6, 7, 8, bg, 9, 10, 11, 12}},
  };
  for (const Case& c : cases) {
    Surface dst;
    ASSERT_TRUE(Warp(kRgb565, dst, NumberedSurface(c.srcW, c.srcH), c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4,
                     0x10, false));
    EXPECT_EQ(dst.width(), c.width);
    EXPECT_EQ(dst.height(), c.height);
    EXPECT_EQ(PixelsOf(dst), c.pixels);
    EXPECT_FALSE(dst.HasCoverage());
  }
}

TEST(WarpTest, VerticalEdgesSampleColumnByColumnWithReflection) {
  const Surface src = NumberedSurface(3, 4);
  Surface dst;
  ASSERT_TRUE(Warp(kRgb565, dst, src, 0, 1, 3, 0, 0, 3, 3, 4, 0x10, false));
  const std::vector<uint16_t> picture{kBackground, 2, 3, 1, 5, 6, 4, 8, 9, 7, 11, 12};
  EXPECT_EQ(dst.width(), 3);
  EXPECT_EQ(dst.height(), 4);
  EXPECT_EQ(PixelsOf(dst), picture);

  // Half of the five edge rows again, mirrored from the row above the bottom edge and darkened.
  ASSERT_TRUE(Warp(kRgb565, dst, src, 0, 1, 3, 0, 0, 3, 3, 4, 0x10, true));
  EXPECT_EQ(dst.height(), 6);
  std::vector<uint16_t> expected = picture;
  for (const int row : {3, 2}) {
    for (int x = 0; x < 3; ++x) expected.push_back(kRgb565.Scale(picture[row * 3 + x], 20));
  }
  EXPECT_EQ(PixelsOf(dst), expected);
}

// Beside a slanted bottom edge the result holds background; mirrored into the reflection it stays the
// background (the key), so a keyed draw shows no band under the picture.
TEST(WarpTest, TheReflectionKeepsTheBackgroundBesideASlantedEdge) {
  Surface src;
  src.Reshape(4, 8, false);
  for (uint16_t& p : src.pixels()) p = 0xF800;
  Surface dst;
  ASSERT_TRUE(Warp(kRgb565, dst, src, 0, 0, 4, 2, 0, 8, 4, 6, 0x10, true));
  ASSERT_EQ(dst.height(), 8 + 9 / 2);
  // Column 3 ends above the bottom edge: background in row 7, and so in the reflection's first row.
  EXPECT_EQ(dst.Row(7)[3], kBackground);
  EXPECT_EQ(dst.Row(8)[3], kBackground);
  EXPECT_EQ(dst.Row(8)[0], kRgb565.Scale(0xF800, 20));
}

TEST(WarpTest, CornersBeyondTheResultAreClippedAndBuffersReused) {
  Surface dst;
  ASSERT_TRUE(Warp(kRgb565, dst, NumberedSurface(8, 8), -2, 0, 4, 0, -2, 2, 4, 2, 0, true));
  EXPECT_EQ(dst.width(), 4);
  EXPECT_EQ(dst.height(), 3);
  const uint32_t capacity = dst.pixelCapacity();
  const uint16_t* buffer = dst.pixels().data();
  ASSERT_TRUE(Warp(kRgb565, dst, NumberedSurface(8, 8), 0, -2, 3, 0, 0, 1, 3, 2, 0, true));
  EXPECT_EQ(dst.width(), 3);
  EXPECT_EQ(dst.pixelCapacity(), capacity);
  EXPECT_EQ(dst.pixels().data(), buffer);
  ASSERT_TRUE(Warp(kRgb565, dst, dst, 0, 0, 2, 0, 0, 2, 2, 2, 0, false));
  EXPECT_EQ(dst.width(), 2);
}

TEST(WarpTest, KeyDrawLeavesTheBackgroundOut) {
  Surface warped;
  ASSERT_TRUE(Warp(kRgb565, warped, NumberedSurface(4, 4, 100), 0, 0, 5, 0, 2, 3, 3, 3, 0x10, false));
  Display display = test::MakeDisplay(5, 3);
  std::fill(display.backBuffer().begin(), display.backBuffer().end(), 0x7777);
  ASSERT_TRUE(Blit(display, warped, 0, 0, 0, 0, 0, 0, BLIT_KEY, 32));
  EXPECT_EQ(display.LogicalPixel(0, 0), 0x7777);
  EXPECT_EQ(display.LogicalPixel(0, 2), 0x7777);
  EXPECT_EQ(display.LogicalPixel(1, 0), 100);
  EXPECT_EQ(display.LogicalPixel(4, 2), 111);
}

}  // namespace
}  // namespace mivo
