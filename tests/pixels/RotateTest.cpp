/*
 * Checks Rotate: right angles are exact rearrangements of both pixels and coverage, with width and
 * height swapped for ±90. Any other angle grows the result to the rotated picture's bounding box
 * and fills the uncovered corners with the fill byte and coverage 0. In-place rotation and an
 * empty source are checked as well.
 */
#include <gtest/gtest.h>

#include "pixels/Rotate.h"
#include "pixels/SurfaceFixtures.h"

namespace mivo {
namespace {

using test::PixelsOf;

TEST(RotateTest, RightAnglesMoveEveryPixelExactly) {
  const Surface src = test::MakeSurface(3, 2, {1, 2, 3, 4, 5, 6}, {11, 12, 13, 14, 15, 16});
  struct Case {
    int degrees, width, height;
    std::vector<uint16_t> pixels;
    std::vector<uint8_t> coverage;
  };
  // At 90 degrees clockwise the top destination row reads source column 0 from bottom to top,
  // giving 4 then 1.
  const Case cases[] = {
      {0, 3, 2, {1, 2, 3, 4, 5, 6}, {11, 12, 13, 14, 15, 16}},
      {90, 2, 3, {4, 1, 5, 2, 6, 3}, {14, 11, 15, 12, 16, 13}},  // clockwise
      {180, 3, 2, {6, 5, 4, 3, 2, 1}, {16, 15, 14, 13, 12, 11}},
      {-90, 2, 3, {3, 6, 2, 5, 1, 4}, {13, 16, 12, 15, 11, 14}},
  };
  for (const Case& c : cases) {
    Surface dst;
    ASSERT_TRUE(Rotate(dst, src, c.degrees, 0));
    EXPECT_EQ(dst.width(), c.width) << c.degrees;
    EXPECT_EQ(dst.height(), c.height) << c.degrees;
    EXPECT_EQ(PixelsOf(dst), c.pixels) << c.degrees;
    EXPECT_EQ(test::CoverageOf(dst), c.coverage) << c.degrees;
  }
}

TEST(RotateTest, OddAnglesGrowToTheBoundingBoxAndFillTheCorners) {
  const Surface src = test::MakeSurface(10, 10, std::vector<uint16_t>(100, 0x1234), std::vector<uint8_t>(100, 32));
  Surface dst;
  // A 10 × 10 square turned 45 degrees spans 10 × √2 ≈ 14.1, hence 14 × 14; the fill byte appears
  // in both bytes of a corner pixel, so 0xAB becomes 0xABAB.
  ASSERT_TRUE(Rotate(dst, src, 45, 0xAB));
  EXPECT_EQ(dst.width(), 14);
  EXPECT_EQ(dst.height(), 14);
  EXPECT_EQ(dst.pixels()[0], 0xABAB) << "corner outside the turned picture";
  EXPECT_EQ(dst.coverage()[0], 0);
  EXPECT_EQ(dst.Row(7)[7], 0x1234);
  EXPECT_EQ(dst.CoverageRow(7)[7], 32);

  Surface plain = test::NumberedSurface(4, 4);
  // Source and destination are the same surface; a source without coverage gives a result without
  // coverage.
  ASSERT_TRUE(Rotate(plain, plain, 30, 0));
  EXPECT_FALSE(plain.HasCoverage());
  EXPECT_FALSE(Rotate(plain, Surface{}, 30, 0));
}

}  // namespace
}  // namespace mivo
