/*
 * Tests the whole-surface operations: CreateFilled makes a surface of one repeated byte, taking
 * the screen size for zero dimensions; Copy crops a source area, filling whatever the source does
 * not reach; Mirror reverses rows; ReflectionStrip turns the bottom rows upside down at coverage
 * 20; and two captures read the display. Each operation reshapes its destination, so coverage
 * appears or goes away with the source, and a refused call leaves the destination as it was.
 */
#include <gtest/gtest.h>

#include "pixels/SurfaceCopy.h"
#include "pixels/SurfaceFixtures.h"

namespace mivo {
namespace {

using test::CoverageOf;
using test::MakeSurface;
using test::PixelsOf;

TEST(CreateFilledTest, FillByteFFIsWhiteInBothFormats) {
  for (const PixelFormat& format : {kRgb565, kRgb555}) {
    const Display display = test::MakeDisplay(4, 3, format);
    Surface surface;
    // The fill byte goes into both bytes of each pixel, so 0xFF gives 0xFFFF, with every channel
    // bit set in either layout.
    ASSERT_TRUE(CreateFilled(display, surface, 2, 2, 0xFF, false, 0));
    EXPECT_EQ(PixelsOf(surface), std::vector<uint16_t>(4, 0xFFFF));
    EXPECT_EQ(format.Red(0xFFFF), 31u);
    EXPECT_EQ(format.Blue(0xFFFF), 31u);
    // Green has six bits in 565 and five in 555.
    EXPECT_EQ(format.Green(0xFFFF), format == kRgb565 ? 63u : 31u);
  }
}

TEST(CreateFilledTest, ZeroSizeMeansTheScreenAndCoverageIsOptional) {
  const Display display = test::MakeDisplay(4, 3);
  Surface surface = MakeSurface(1, 1, {0}, {0});
  // Width and height 0 take the display's 4 × 3; byte 0x12 gives pixels of 0x1212, and the
  // coverage plane is filled with 20.
  ASSERT_TRUE(CreateFilled(display, surface, 0, 0, 0x12, true, 20));
  EXPECT_EQ(surface.width(), 4);
  EXPECT_EQ(surface.height(), 3);
  EXPECT_EQ(PixelsOf(surface), std::vector<uint16_t>(12, 0x1212));
  EXPECT_EQ(CoverageOf(surface), std::vector<uint8_t>(12, 20));

  // Only the zero height takes the screen's 3; asking for no coverage leaves no coverage capacity
  // behind.
  ASSERT_TRUE(CreateFilled(display, surface, 2, 0, 0, false, 20));
  EXPECT_EQ(surface.height(), 3);
  EXPECT_EQ(surface.coverageCapacity(), 0u);
}

TEST(CopyTest, FullCopyTakesPixelsAndCoverage) {
  const Surface src = MakeSurface(2, 2, {1, 2, 3, 4}, {5, 6, 7, 8});
  Surface dst;
  // Width and height 0 copy the whole source.
  ASSERT_TRUE(Copy(dst, src, 0, 0, 0, 0, 0));
  EXPECT_EQ(PixelsOf(dst), PixelsOf(src));
  EXPECT_EQ(CoverageOf(dst), CoverageOf(src));

  Surface covered = MakeSurface(1, 1, {9}, {9});
  // Copying a source without coverage removes the destination's coverage.
  ASSERT_TRUE(Copy(covered, test::NumberedSurface(2, 1), 0, 0, 0, 0, 0));
  EXPECT_FALSE(covered.HasCoverage());
}

TEST(CopyTest, CropsAndFillsWhatTheSourceDoesNotReach) {
  const Surface src = MakeSurface(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {10, 11, 12, 13, 14, 15, 16, 17, 18});
  struct Case {
    int w, h, srcX, srcY;
    uint8_t fill;
    int width, height;
    std::vector<uint16_t> pixels;
    std::vector<uint8_t> coverage;
  };
  // Five cases: a plain 2 × 2 crop; a width of 5 is cut to the source's 3; from row 2 only one
  // source row exists, so the other rows hold the fill pattern with coverage 0; from column 2 the
  // second column lies past the source edge and gets fill 0; from row 5 nothing is reached and
  // every pixel is fill.
  const Case cases[] = {
      {2, 2, 0, 0, 0, 2, 2, {1, 2, 4, 5}, {10, 11, 13, 14}},
      {5, 2, 0, 1, 0xAA, 3, 2, {4, 5, 6, 7, 8, 9}, {13, 14, 15, 16, 17, 18}},
      {3,
       3,
       0,
       2,
       0x11,
       3,
       3,
       {7, 8, 9, 0x1111, 0x1111, 0x1111, 0x1111, 0x1111, 0x1111},
       {16, 17, 18, 0, 0, 0, 0, 0, 0}},
      {2, 2, 2, 0, 0, 2, 2, {3, 0, 6, 0}, {12, 0, 15, 0}},
      {2, 1, 0, 5, 0x22, 2, 1, {0x2222, 0x2222}, {0, 0}},
  };
  for (const Case& c : cases) {
    // The destination starts larger and without coverage, showing that both size and coverage come
    // from the copy.
    Surface dst = MakeSurface(4, 4, std::vector<uint16_t>(16, 0x7777));
    ASSERT_TRUE(Copy(dst, src, c.w, c.h, c.srcX, c.srcY, c.fill));
    EXPECT_EQ(dst.width(), c.width);
    EXPECT_EQ(dst.height(), c.height);
    EXPECT_EQ(PixelsOf(dst), c.pixels) << c.w << "x" << c.h << " from " << c.srcX << "," << c.srcY;
    EXPECT_EQ(CoverageOf(dst), c.coverage) << c.w << "x" << c.h << " from " << c.srcX << "," << c.srcY;
  }
}

TEST(CopyTest, RefusesEmptySourceAndNegativeArguments) {
  Surface dst = MakeSurface(1, 1, {3});
  EXPECT_FALSE(Copy(dst, Surface{}, 0, 0, 0, 0, 0));
  EXPECT_FALSE(Copy(dst, test::NumberedSurface(2, 2), 1, 1, -1, 0, 0));
  // Neither refused call changed the destination.
  EXPECT_EQ(PixelsOf(dst), std::vector<uint16_t>{3});
}

TEST(MirrorTest, ReversesEachRowOfPixelsAndCoverage) {
  Surface surface = MakeSurface(3, 2, {1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12});
  Surface mirrored;
  ASSERT_TRUE(Mirror(mirrored, surface));
  EXPECT_EQ(PixelsOf(mirrored), (std::vector<uint16_t>{3, 2, 1, 6, 5, 4}));
  EXPECT_EQ(CoverageOf(mirrored), (std::vector<uint8_t>{9, 8, 7, 12, 11, 10}));
  // Mirroring a surface onto itself gives the same result as mirroring into a separate one.
  ASSERT_TRUE(Mirror(surface, surface));
  EXPECT_EQ(PixelsOf(surface), PixelsOf(mirrored));
}

TEST(ReflectionStripTest, BottomRowsUpsideDownAtCoverage20) {
  const Surface src = test::NumberedSurface(2, 5);
  struct Case {
    int rows;
    std::vector<uint16_t> pixels;
  };
  // 0 rows yields two rows for this five-row source, and 9 rows is capped at all five.
  const Case cases[] = {
      {0, {9, 10, 7, 8}},
      {1, {9, 10}},
      {9, {9, 10, 7, 8, 5, 6, 3, 4, 1, 2}},
  };
  for (const Case& c : cases) {
    Surface strip;
    ASSERT_TRUE(ReflectionStrip(strip, src, c.rows));
    EXPECT_EQ(strip.width(), 2);
    EXPECT_EQ(PixelsOf(strip), c.pixels) << c.rows << " rows";
    EXPECT_EQ(CoverageOf(strip), std::vector<uint8_t>(c.pixels.size(), 20)) << c.rows << " rows";
  }
}

TEST(CaptureScreenTest, CopiesTheBackBufferAsItIsInMemory) {
  // Rotated 90 degrees, yet the shot keeps the physical 3 × 2 layout of the back buffer.
  Display display = test::MakeDisplay(3, 2, kRgb565, kRotation90);
  for (size_t i = 0; i < display.pixelCount(); ++i) display.backBuffer()[i] = static_cast<uint16_t>(100 + i);
  // The shot starts with a coverage plane; it is kept and resized to the new pixel count.
  Surface shot = MakeSurface(1, 1, {0}, {32});
  ASSERT_TRUE(CaptureScreen(display, shot));
  EXPECT_EQ(shot.width(), 3);
  EXPECT_EQ(shot.height(), 2);
  EXPECT_EQ(PixelsOf(shot), test::ScreenOf(display));
  EXPECT_EQ(shot.coverage().size(), 6u) << "a kept coverage plane must cover the new size";

  Surface none;
  // A default Display has no back buffer, so the capture fails.
  EXPECT_FALSE(CaptureScreen(Display{}, none));
}

TEST(CaptureLogicalScreenTest, TakesEachLogicalPixelWhateverTheRotation) {
  for (int rotation : {kRotation0, kRotation90, kRotation180, kRotation270}) {
    Display display = test::MakeDisplay(3, 2, kRgb565, rotation);
    for (int y = 0; y < display.logicalHeight(); ++y)
      for (int x = 0; x < display.logicalWidth(); ++x) display.LogicalPixel(x, y) = static_cast<uint16_t>(10 * y + x);
    Surface shot;
    ASSERT_TRUE(CaptureLogicalScreen(display, shot)) << rotation;
    ASSERT_EQ(shot.width(), display.logicalWidth());
    ASSERT_EQ(shot.height(), display.logicalHeight());
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) EXPECT_EQ(shot.Row(y)[x], 10 * y + x) << rotation << " at " << x << "," << y;
  }
  Surface none;
  EXPECT_FALSE(CaptureLogicalScreen(Display{}, none));
}

}  // namespace
}  // namespace mivo
