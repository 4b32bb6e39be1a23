/*
 * Tests a Display's back buffer setup, rotation mapping, brush and pen selection, and its
 * presentation path. Each test builds its own display, mostly through test::MakeDisplay.
 * PhysicalOf turns a logical pixel reference back into physical coordinates, so the rotation cases
 * can check where logical pixels land in the buffer.
 */
#include <gtest/gtest.h>

#include "pixels/Display.h"
#include "pixels/SurfaceFixtures.h"

namespace mivo {
namespace {

struct Point {
  int x, y;
  friend bool operator==(const Point&, const Point&) = default;
};

// Takes the pointer distance from the start of the back buffer as a flat index and splits it by
// physical width. With width 4, index 9 gives (1, 2). This relies on LogicalPixel returning a
// reference into backBuffer().
Point PhysicalOf(Display& display, int x, int y) {
  const auto index = static_cast<int>(&display.LogicalPixel(x, y) - display.backBuffer().data());
  return {index % display.physicalWidth(), index / display.physicalWidth()};
}

TEST(DisplayTest, BackBufferHasThePhysicalLayout) {
  Display display;
  ASSERT_TRUE(display.SetUpBackBuffer(4, 3, kRgb555));
  // For 4×3 at two bytes a pixel there are 12 pixels and 24 bytes. The expected steps match byte
  // distances: 2 to the next pixel and 4 × 2 = 8 to the next row.
  EXPECT_EQ(display.pixelCount(), 12u);
  EXPECT_EQ(display.byteSize(), 24u);
  EXPECT_EQ(display.xStep(), 2);
  EXPECT_EQ(display.yStep(), 8);
  EXPECT_EQ(display.pixelFormat(), kRgb555);
  // Clear takes a byte, so every 16-bit pixel reads back as the byte repeated, 0xABAB.
  display.Clear(0xAB);
  EXPECT_EQ(test::ScreenOf(display), std::vector<uint16_t>(12, 0xABAB));

  // A setup that cannot get its memory fails with kErrorNoBackBufferMemory and keeps the earlier
  // 4×3 buffer's width and pixel count.
  EXPECT_FALSE(display.SetUpBackBuffer(100000, 100000, kRgb565));
  EXPECT_EQ(display.lastError(), kErrorNoBackBufferMemory);
  EXPECT_EQ(display.physicalWidth(), 4);
  EXPECT_EQ(display.pixelCount(), 12u);
}

TEST(DisplayTest, RotationSetsLogicalSizeOriginAndSteps) {
  struct Case {
    int code;
    int logicalW, logicalH;
    bool sideways;
    Point origin, xNext, yNext;  // physical places of logical (0,0), (1,0) and (0,1)
  };
  // The physical screen is 4×3 in every case, and the sideways rotations swap the logical size to
  // 3×4.
  const Case cases[] = {
      {kRotation0, 4, 3, false, {0, 0}, {1, 0}, {0, 1}},
      {kRotation90, 3, 4, true, {0, 2}, {0, 1}, {1, 2}},  // bottom-left, x running up
      {kRotation180, 4, 3, false, {3, 2}, {2, 2}, {3, 1}},
      {kRotation270, 3, 4, true, {3, 0}, {3, 1}, {2, 0}},
  };
  for (const Case& c : cases) {
    Display display = test::MakeDisplay(4, 3);
    ASSERT_TRUE(display.SetRotation(c.code));
    EXPECT_EQ(display.rotation(), c.code);
    EXPECT_EQ(display.logicalWidth(), c.logicalW) << c.code;
    EXPECT_EQ(display.logicalHeight(), c.logicalH) << c.code;
    EXPECT_EQ(display.sideways(), c.sideways) << c.code;
    EXPECT_EQ(PhysicalOf(display, 0, 0), c.origin) << c.code;
    EXPECT_EQ(PhysicalOf(display, 1, 0), c.xNext) << c.code;
    EXPECT_EQ(PhysicalOf(display, 0, 1), c.yNext) << c.code;
    // The far logical corner always lands opposite the origin. For example, origin (0, 2) puts it
    // at (3, 0).
    EXPECT_EQ(PhysicalOf(display, c.logicalW - 1, c.logicalH - 1), (Point{3 - c.origin.x, 2 - c.origin.y})) << c.code;
  }
  Display display = test::MakeDisplay(4, 3, kRgb565, kRotation90);
  // Code 3 is refused, and the rotation and logical width set by MakeDisplay stay as they were.
  EXPECT_FALSE(display.SetRotation(3));
  EXPECT_EQ(display.rotation(), kRotation90);
  EXPECT_EQ(display.logicalWidth(), 3);
}

TEST(DisplayTest, SelectingBrushesAndPensReturnsThePreviousOne) {
  Display display;
  const Brush grey = MakeBrush(0xE73C), blue = MakeBrush(0x2B3F);
  const Pen pen = MakePen(0x1234);
  // The first selection returns nullopt because no brush was selected before it. Later selections
  // return the brush they replace.
  EXPECT_EQ(display.SelectBrush(&grey), std::nullopt);
  EXPECT_EQ(display.SelectBrush(&blue), grey);
  EXPECT_EQ(display.SelectBrush(&pen), std::nullopt) << "a pen is no brush";
  EXPECT_EQ(display.selectedBrush(), blue);
  // Refusing a pen as a brush leaves lastError at kDisplayOk, unlike a null object.
  EXPECT_EQ(display.lastError(), kDisplayOk);
  EXPECT_EQ(display.SelectBrush(nullptr), std::nullopt);
  EXPECT_EQ(display.lastError(), kErrorNullObject);
  EXPECT_EQ(display.selectedBrush(), blue);

  EXPECT_EQ(display.SelectPen(&pen), std::nullopt);
  // A brush is refused as a pen, so the selected pen stays and reselecting it returns that same
  // pen.
  EXPECT_EQ(display.SelectPen(&grey), std::nullopt);
  EXPECT_EQ(display.selectedPen(), pen);
  EXPECT_EQ(display.SelectPen(&pen), pen);
}

TEST(DisplayTest, PresentGoesThroughThePresenterUnlessSuspended) {
  Display display = test::MakeDisplay(2, 2);
  // With no presenter set, Present fails with kErrorNoOutputPath.
  EXPECT_FALSE(display.Present());
  EXPECT_EQ(display.lastError(), kErrorNoOutputPath);

  int frames = 0;
  display.SetPresenter([&](const Display& shown) {
    EXPECT_EQ(&shown, &display);
    ++frames;
    return true;
  });
  EXPECT_TRUE(display.Present());
  // While suspended, Present fails with kErrorSuspended without calling the presenter, so frames
  // stays at 1.
  display.SetSuspended(true);
  EXPECT_FALSE(display.Present());
  EXPECT_EQ(display.lastError(), kErrorSuspended);
  EXPECT_EQ(frames, 1);
}

}  // namespace
}  // namespace mivo
