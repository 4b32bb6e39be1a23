// The slides between two screens: how many frames, how far apart in time, and where the pictures
// stand in each frame (a pixel of each picture followed across the screen).
#include "ui/Slide.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "pixels/SurfaceCopy.h"
#include "platform/Clock.h"

namespace mivo {
namespace {

// Three distinct fills, so each sampled pixel shows whether it came from the old picture, the new
// one or the bar.
constexpr uint16_t kOld = 0x1111, kNew = 0x2222, kBar = 0x3333;

struct Frame {
  // The clock reading when the frame was presented.
  uint32_t tick;
  std::vector<uint16_t> row;  // the row at y 100
  std::vector<uint16_t> column;  // the column at x 10
};

// Paints the top bar's rows over each frame, as the status bar stays in place.
class TopBar final : public SlideOverlay {
 public:
  explicit TopBar(int height) : height_(height) {}
  // Drawn over each slide frame; every test expects the bar's 16 rows in every frame.
  void DrawOver(Display& display) override {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < display.logicalWidth(); ++x) display.LogicalPixel(x, y) = kBar;
  }

 private:
  int height_;
};

class SlideTest : public testing::Test {
 protected:
  SlideTest() {
    display.SetUpBackBuffer(80, 160, kRgb565);
    CreateFilled(display, old, 80, 160, 0, false, 0);
    CreateFilled(display, next, 80, 160, 0, false, 0);
    for (int y = 0; y < 160; ++y)
      for (int x = 0; x < 80; ++x) old.Row(y)[x] = kOld, next.Row(y)[x] = kNew;
    // Each Present records the clock and samples row 100 and column 10 instead of showing
    // anything, and reports success.
    display.SetPresenter([this](const Display& d) {
      Frame frame{clock.TickCount(), {}, {}};
      for (int x = 0; x < d.logicalWidth(); ++x) frame.row.push_back(display.LogicalPixel(x, 100));
      for (int y = 0; y < d.logicalHeight(); ++y) frame.column.push_back(display.LogicalPixel(10, y));
      frames.push_back(frame);
      return true;
    });
  }
  static int Count(const std::vector<uint16_t>& pixels, uint16_t value) {
    return static_cast<int>(std::count(pixels.begin(), pixels.end(), value));
  }

  Display display;
  // The frame ticks are checked exactly against this clock's start of 1000, so the slide's waits
  // must run on it.
  platform::ManualClock clock{1000};
  Surface old, next;
  TopBar bar{16};
  std::vector<Frame> frames;
};

TEST_F(SlideTest, HorizontalMovesBothPicturesAnEighthAFrameAtLeast50MsApart) {
  SlideHorizontal(display, clock, old, next, true, bar);
  // Eight frames over 80 columns: the new picture gains 80 / 8 = 10 columns per frame, with one
  // frame every 50 ms from 1050 to 1400.
  ASSERT_EQ(frames.size(), 8u);
  for (size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(frames[i].tick, 1000 + 50 * (i + 1)) << "frame " << i;
    EXPECT_EQ(Count(frames[i].row, kNew), 10 * static_cast<int>(i + 1)) << "the new picture in from the right";
    EXPECT_EQ(frames[i].row.back(), kNew);
    EXPECT_EQ(Count(frames[i].column, kBar), 16) << "the bar stays on top";
  }
  frames.clear();
  // The other way, the new picture enters at the left and covers all 80 columns by the last frame.
  SlideHorizontal(display, clock, old, next, false, bar);
  EXPECT_EQ(frames[0].row.front(), kNew) << "from the left";
  EXPECT_EQ(Count(frames.back().row, kNew), 80);
}

TEST_F(SlideTest, VerticalRisesBelowTheTopBarAQuarterAFrameAtLeast66MsApart) {
  SlideVertical(display, clock, old, next, true, 16, bar);
  // Below the 16-row bar lie 160 - 16 = 144 rows, so each of the 4 frames uncovers 144 / 4 = 36
  // more rows of the new picture, 66 ms apart.
  ASSERT_EQ(frames.size(), 4u);
  for (size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(frames[i].tick, 1000 + 66 * (i + 1)) << "frame " << i;
    EXPECT_EQ(Count(frames[i].column, kNew), 36 * static_cast<int>(i + 1)) << "frame " << i;
    EXPECT_EQ(frames[i].column.back(), kNew) << "up from the bottom";
    EXPECT_EQ(Count(frames[i].column, kBar), 16);
  }
  frames.clear();
  // The other way, the new picture first shows at row 16 just under the bar, while the bottom row
  // is still old.
  SlideVertical(display, clock, old, next, false, 16, bar);
  EXPECT_EQ(frames[0].column[16], kNew) << "down from under the top bar";
  EXPECT_EQ(frames[0].column.back(), kOld);
}

}  // namespace
}  // namespace mivo
