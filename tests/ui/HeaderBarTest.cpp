// The header bar's title and buttons: where a title stands and whether it moves.
#include "ui/HeaderBar.h"

#include <gtest/gtest.h>

#include <vector>

#include "pixels/Display.h"
#include "pixels/SurfaceCopy.h"
#include "platform/TextRenderer.h"

namespace mivo {
namespace {

// The expectations assume a 480-wide bar and a 100 × 60 button with 8-pixel margins.
class HeaderBarTest : public testing::Test {
 protected:
  HeaderBarTest() {
    display.SetUpBackBuffer(480, 800, kRgb565);
    CreateFilled(display, button, 100, 60, 0x40, false, 0);
    bar.Build(0, 32, 480, 80, 8, kOpaque, nullptr, nullptr, 2);
  }
  // The title is set at time `now`; tests advance `now` through Tick.
  void Title(std::u16string_view text) { bar.SetHeaderTitle(drawing, text, Font{32, 600}, 0xFFFFFF, 0, now); }
  // Clearing to 0 first means each captured frame shows only what the header drew.
  std::vector<uint16_t> Frame() {
    display.Clear(0);
    bar.DrawHeader(display);
    return {display.backBuffer().begin(), display.backBuffer().end()};
  }

  Display display;
  platform::TextRenderer renderer;
  TextDrawing drawing{renderer, kRgb565};
  Surface button;
  HeaderBar bar;
  uint32_t now = 5000;
};

TEST_F(HeaderBarTest, ATitleThatFitsIsCentredAndStill) {
  Title(u"Songs (12 songs)");
  ASSERT_TRUE(bar.title().HasPixels());
  // A title 200 wide would give (480 − 200) / 2 = 140.
  const int centred = (480 - bar.title().width()) / 2;
  EXPECT_EQ(bar.titleX(), centred);
  EXPECT_FALSE(bar.titleScrolls());
  EXPECT_FALSE(bar.Moving());
  const std::vector<uint16_t> first = Frame();
  // 100 ticks of 60 ms each: 6 seconds of time.
  for (int frame = 0; frame < 100; ++frame) bar.Tick(now += 60);
  EXPECT_EQ(Frame(), first) << "nothing of the bar moved in 6 seconds";
  EXPECT_EQ(bar.titleX(), centred);
}

TEST_F(HeaderBarTest, ATitleThatWouldTouchAButtonMovesAwayFromIt) {
  Title(u"Albums (3 albums)");
  bar.SetButtons(&button, nullptr);
  // 8 + 100 + 8 = 116: the title must start at or after x 116.
  const int room = 8 + button.width() + 8;
  EXPECT_GE(bar.titleX(), room) << "right of the left button and its margin";
  bar.SetButtons(nullptr, &button);
  // With the button on the right the title must end by 480 − 8 − 100 − 8 = 364.
  EXPECT_LE(bar.titleX() + bar.title().width(), 480 - 8 - button.width() - 8);
}

TEST_F(HeaderBarTest, ATitleWiderThanTheRoomScrollsAfterItsPause) {
  Title(u"A very long album title that cannot fit between the buttons of the bar at all");
  ASSERT_TRUE(bar.titleScrolls());
  EXPECT_TRUE(bar.Moving());
  const std::vector<uint16_t> first = Frame();
  // Through the whole pause the frame must stay the same; one further 600 ms tick must then move
  // it.
  for (int frame = 0; frame < kMarqueePauseFrames; ++frame) bar.Tick(now += 60);
  EXPECT_EQ(Frame(), first) << "still while it waits at its start";
  bar.Tick(now += 600);
  EXPECT_NE(Frame(), first);
}

}  // namespace
}  // namespace mivo
