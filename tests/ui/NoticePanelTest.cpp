// The notice panel as a finger finds it: a page that fits stays put, a long page scrolls within its
// limits and springs back, and only a release on the button that was pressed counts.
#include "ui/NoticePanel.h"

#include <gtest/gtest.h>

#include <string>

#include "pixels/Display.h"
#include "pixels/SurfaceCopy.h"
#include "platform/TextRenderer.h"

namespace mivo {
namespace {

// A 480 × 800 screen with a 32-pixel top bar, sizes as the About screen has them there.
class NoticePanelTest : public testing::Test {
 protected:
  NoticePanelTest() {
    display.SetUpBackBuffer(480, 800, kRgb565);
    // The buttons picture is 400 × 64.
    CreateFilled(display, buttons, 400, 64, 0x21, true, 32);
  }
  void Build(int paragraphs) {
    std::u16string body;
    // A single sentence fits on the screen, while 60 or 400 copies make a page taller than the 768
    // pixels below the top bar.
    for (int i = 0; i < paragraphs; ++i) body += u"Mivo plays the music of your own folders. ";
    const NoticeLook look{480, 800, 32, 40, 24, 36, 0x000A0A0A, 0x00B88840, 0x00FFFFFF};
    // The same body stands for both the licence and the disclaimer text.
    const NoticeTexts texts{u"Mivo 0.1.0", u"Licence", body, u"Disclaimer", body, u"Donate", u"Cancel"};
    ASSERT_TRUE(panel.Build(drawing, buttons, look, texts));
    panel.SetIndicator(470, 478, 0x1234);
    // The touch area starts at y 32, below the top bar, which is why a press at y 10 reports
    // nothing.
    panel.SetTouchArea({0, 32, 480, 800});
  }
  // A finger from y0 to y1, 40 pixels every 10 ms, lifted at once.
  void Drag(int y0, int y1) {
    panel.TouchDown(240, y0, now);
    for (int y = y0; y != y1;) {
      y = y0 < y1 ? std::min(y + 40, y1) : std::max(y - 40, y1);
      // Unlike the list view, the panel's move takes the time of the move rather than a distance
      // and an interval.
      panel.TouchMove(240, y, now += 10);
    }
    // The finger lifts at the same time as its last move, so the drag's speed carries into a
    // glide.
    panel.TouchUp(240, y1, now);
  }
  void Settle() {
    for (int i = 0; i < 2000 && panel.Moving(); ++i) {
      panel.Tick();
      panel.Draw(display, nullptr);
    }
  }
  int Middle(NoticeButton button) const {
    const ScreenRect r = panel.ButtonRect(button);
    return (r.left + r.right) / 2;
  }

  Display display;
  platform::TextRenderer renderer;
  TextDrawing drawing{renderer, kRgb565};
  Surface buttons;
  NoticePanel panel;
  uint32_t now = 1000;
};

TEST_F(NoticePanelTest, APageShorterThanTheScreenDoesNotScrollAndShowsNoIndicator) {
  Build(1);
  // 768 is the screen height less the 32-pixel top bar.
  ASSERT_LE(panel.pageHeight(), 800 - 32);
  EXPECT_FALSE(panel.scrolls());
  Drag(700, 100);
  Settle();
  Drag(100, 700);
  panel.Draw(display, nullptr);
  // The offset is the page's top on screen, so 32 means the page starts right under the top bar.
  EXPECT_EQ(panel.offset(), 32);
  EXPECT_EQ(panel.indicatorLevel(), 0);
}

TEST_F(NoticePanelTest, ALongPageScrollsBetweenItsLimitsAndSpringsBack) {
  Build(60);
  const int page = panel.pageHeight();
  ASSERT_GT(page, 800 - 32);
  EXPECT_TRUE(panel.scrolls());
  EXPECT_EQ(panel.offset(), 32);
  // For a page of 2000 the end is 800 - 100 - 2000 = -1300, the low limit -1432 and the high limit
  // 132. The thumb is then 768 × 768 / 1432 = 411 pixels.
  EXPECT_EQ(panel.minimumOffset(), 800 - 100 - page);
  EXPECT_EQ(panel.lowLimit(), panel.minimumOffset() - 32 - 100);
  EXPECT_EQ(panel.highLimit(), 32 + 100);
  EXPECT_EQ(panel.thumbLength(), std::min(768 * 768 / -panel.lowLimit(), 768));

  // A drag down from the top may pull the page past 32, but never past the high limit.
  Drag(200, 700);  // pulled down past the top
  EXPECT_GT(panel.offset(), 32);
  EXPECT_LE(panel.offset(), panel.highLimit());
  Settle();
  EXPECT_EQ(panel.offset(), 32) << "back on the top";

  for (int i = 0; i < 10; ++i) {
    // Each flick goes from y 780 to 60 and is let to settle before the next one.
    Drag(780, 60);  // flicks up, far past the end
    Settle();
  }
  EXPECT_EQ(panel.offset(), panel.minimumOffset()) << "settled exactly on the end";
}

TEST_F(NoticePanelTest, AGlideStepIsAtMostTheRoomBelowTheTopBar) {
  Build(400);
  panel.TouchDown(240, 700, now);
  // A 640-pixel move in 1 ms would glide far, but one tick moves the page by no more than 768 =
  // 800 - 32.
  panel.TouchMove(240, 60, now + 1);  // 640 pixels in a millisecond
  panel.TouchUp(240, 60, now + 1);
  const int before = panel.offset();
  panel.Tick();
  EXPECT_EQ(before - panel.offset(), 768);
}

TEST_F(NoticePanelTest, OnlyAReleaseOnThePressedButtonReportsIt) {
  Build(1);
  // The y of the left button's middle, shared by both buttons in the cases.
  const int y = (panel.ButtonRect(NoticeButton::Left).top + panel.ButtonRect(NoticeButton::Left).bottom) / 2;
  const int left = Middle(NoticeButton::Left), right = Middle(NoticeButton::Right);
  struct Case {
    const char* name;
    int pressX, pressY, releaseX, releaseY;
    NoticeButton reported;
  };
  for (const Case& c : {Case{"left on left", left, y, left, y, NoticeButton::Left},
                        Case{"right on right", right, y, right, y, NoticeButton::Right},
                        Case{"left, lifted on right", left, y, right, y, NoticeButton::None},
                        Case{"left, lifted below it", left, y, left, y + 200, NoticeButton::None},
                        Case{"page, lifted on left", left, y + 300, left, y, NoticeButton::None},
                        Case{"above the panel", left, 10, left, 10, NoticeButton::None}}) {
    SCOPED_TRACE(c.name);
    panel.TouchDown(c.pressX, c.pressY, now);
    // Every case moves to the release point before lifting, so the release is judged where the
    // finger ends.
    panel.TouchMove(c.releaseX, c.releaseY, now += 50);
    EXPECT_EQ(panel.TouchUp(c.releaseX, c.releaseY, now += 50), c.reported);
    // Settling between cases keeps one case's glide from spilling into the next.
    Settle();
  }
}

}  // namespace
}  // namespace mivo
