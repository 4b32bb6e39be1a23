/*
 * Covers FitInside, which scales a size to fill a box while keeping its aspect ratio, and Scale,
 * which resamples either by nearest pixel (carrying coverage along) or smoothly per channel
 * (dropping coverage). Scale's last flag fits the result inside the requested box, and a zero
 * dimension keeps the source's. ShrinkInside only ever makes a picture smaller, keeping its shape
 * and coverage. Empty sources and negative or zero sizes are refused.
 */
#include <gtest/gtest.h>

#include "pixels/Scale.h"
#include "pixels/SurfaceFixtures.h"

namespace mivo {
namespace {

using test::MakeSurface;
using test::PixelsOf;

TEST(FitInsideTest, KeepsTheAspectRatioAndSnapsToTheBox) {
  struct Case {
    int maxW, maxH, w, h, fittedW, fittedH;
  };
  // 640 × 480 into 240 × 320: the width decides, and 480 × 240 / 640 = 180; a zero side gives 0 ×
  // 0.
  const Case cases[] = {
      {100, 100, 200, 101, 100, 51},  // 101 × 100 / 200 = 50.5 rounds up
      {100, 100, 50, 50, 100, 100},   // grows to fill
      {100, 50, 300, 100, 100, 33},   // too wide: width decides
      {100, 100, 100, 300, 33, 100},  // too tall: height decides
      {100, 100, 99, 100, 100, 100},  // 99 is within a pixel of the box
      {240, 320, 640, 480, 240, 180}, {100, 100, 0, 50, 0, 0}, {100, 100, 50, 0, 0, 0},
  };
  for (const Case& c : cases) {
    int w = c.w, h = c.h;
    FitInside(c.maxW, c.maxH, w, h);
    EXPECT_EQ(w, c.fittedW) << c.w << "x" << c.h << " into " << c.maxW << "x" << c.maxH;
    EXPECT_EQ(h, c.fittedH) << c.w << "x" << c.h << " into " << c.maxW << "x" << c.maxH;
  }
}

TEST(ScaleTest, NearestSamplingRepeatsAndSkipsPixelsWithTheirCoverage) {
  const Surface src = MakeSurface(2, 2, {1, 2, 3, 4}, {10, 20, 30, 32});
  Surface up;
  // Width 2 → 4 repeats each column twice; height 2 → 3 repeats row 0, so the rows read 1 1 2 2, 1
  // 1 2 2, 3 3 4 4, with coverage following the same picks.
  ASSERT_TRUE(Scale(kRgb565, up, src, 4, 3, false, false));
  EXPECT_EQ(PixelsOf(up), (std::vector<uint16_t>{1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4}));
  EXPECT_EQ(test::CoverageOf(up), (std::vector<uint8_t>{10, 10, 20, 20, 10, 10, 20, 20, 30, 30, 32, 32}));

  Surface down;
  // A height of 0 keeps the source height of 1.
  ASSERT_TRUE(Scale(kRgb565, down, test::NumberedSurface(5, 1), 2, 0, false, false));
  // Step 5 × 256 / 2 = 640: samples at 0 and 2.5.
  EXPECT_EQ(PixelsOf(down), (std::vector<uint16_t>{1, 3}));
}

TEST(ScaleTest, SmoothSamplingInterpolatesEachChannelWithoutCoverage) {
  for (const PixelFormat& format : {kRgb565, kRgb555}) {
    const uint16_t red = format.MakeColour(255, 0, 0), blue = format.MakeColour(0, 0, 255);
    const Surface src = MakeSurface(2, 1, {red, blue}, {32, 32});
    Surface dst;
    ASSERT_TRUE(Scale(format, dst, src, 4, 1, true, false));
    // Samples at 0, 0.5, 1 and 1.5; the last column has no right neighbour and keeps its colour.
    const uint16_t half = format.FromChannels(15, 0, 15);
    EXPECT_EQ(PixelsOf(dst), (std::vector<uint16_t>{red, half, blue, blue}));
    EXPECT_FALSE(dst.HasCoverage());
  }
  const uint16_t white = 0xFFFF;
  Surface column = MakeSurface(1, 2, {0, white});
  // The column is scaled in place; its samples fall at rows 0, 0.5, 1 and 1.5, so the half step
  // from black to white gives 15, 31 and 15, green having six bits in 565.
  ASSERT_TRUE(Scale(kRgb565, column, column, 1, 4, true, false));
  EXPECT_EQ(PixelsOf(column), (std::vector<uint16_t>{0, kRgb565.FromChannels(15, 31, 15), white, white}));
}

TEST(ScaleTest, FitAndKeptDimensions) {
  Surface dst;
  // With the fit flag set, 200 × 101 into 100 × 100 gives the same 100 × 51 that FitInside gives.
  ASSERT_TRUE(Scale(kRgb565, dst, test::NumberedSurface(200, 101), 100, 100, false, true));
  EXPECT_EQ(dst.width(), 100);
  EXPECT_EQ(dst.height(), 51);
  // A width of 0 keeps the source width of 6.
  ASSERT_TRUE(Scale(kRgb565, dst, test::NumberedSurface(6, 3), 0, 9, false, false));
  EXPECT_EQ(dst.width(), 6);
  EXPECT_EQ(dst.height(), 9);
  EXPECT_FALSE(Scale(kRgb565, dst, Surface{}, 4, 4, false, false));
  EXPECT_FALSE(Scale(kRgb565, dst, test::NumberedSurface(2, 2), -1, 4, false, false));
  // The refused calls leave dst at the 6 × 9 from the earlier call.
  EXPECT_EQ(dst.height(), 9);
}

TEST(ShrinkInsideTest, OnlyShrinksAndKeepsTheShapeAndCoverage) {
  struct Case {
    int w, h, maxW, maxH, expectW, expectH;
  };
  // 400 × 64 already fits inside 480 × 72 and is kept; into 200 × 36 the width halves it to 200 ×
  // 32; 48 × 48 into 24 × 40 becomes 24 × 24; an equal size is kept.
  for (const Case& c : {Case{400, 64, 480, 72, 400, 64}, Case{400, 64, 200, 36, 200, 32},
                        Case{48, 48, 24, 40, 24, 24}, Case{10, 10, 10, 10, 10, 10}}) {
    const Surface src = MakeSurface(c.w, c.h, std::vector<uint16_t>(size_t(c.w) * size_t(c.h), 7),
                                    std::vector<uint8_t>(size_t(c.w) * size_t(c.h), 12));
    Surface dst;
    ASSERT_TRUE(ShrinkInside(kRgb565, dst, src, c.maxW, c.maxH));
    EXPECT_EQ(dst.width(), c.expectW) << c.w << "x" << c.h << " into " << c.maxW << "x" << c.maxH;
    EXPECT_EQ(dst.height(), c.expectH);
    EXPECT_EQ(test::CoverageOf(dst).front(), 12);
  }
  Surface dst;
  // Unlike Scale, a zero bound is refused here rather than meaning "keep".
  EXPECT_FALSE(ShrinkInside(kRgb565, dst, test::NumberedSurface(4, 4), 0, 4));
  EXPECT_FALSE(ShrinkInside(kRgb565, dst, Surface{}, 4, 4));
}

}  // namespace
}  // namespace mivo
