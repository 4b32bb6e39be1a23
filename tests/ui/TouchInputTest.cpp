// The finger before the screens see it: rotated touch points, the flick decision with the reversal
// rule, inertia, the volume and seek drags, and the bottom bar's marks.
#include "ui/TouchInput.h"

#include <gtest/gtest.h>

#include "ui/BottomBar.h"

namespace mivo {
namespace {

TEST(TouchInputTest, TouchPointsTurnWithTheLayout) {
  struct Case {
    uint8_t display, layout;
    TouchPoint expected;
  };
  for (const Case& c : {Case{0, 1, {300, 10}}, Case{0, 0, {10, 20}}, Case{0, 2, {310, 220}}, Case{0, 4, {20, 230}},
                        Case{1, 1, {10, 20}}, Case{0, 3, {10, 20}}}) {
    const TouchPoint p = MapTouchPoint(10, 20, c.display, c.layout, 320, 240);
    EXPECT_EQ(p.x, c.expected.x) << int(c.display) << "→" << int(c.layout);
    EXPECT_EQ(p.y, c.expected.y) << int(c.display) << "→" << int(c.layout);
  }
}

TEST(TouchInputTest, SlowAndRestedDragsHaveNoInertia) {
  DragTracker slow;
  slow.Start(100, 500, 0);
  slow.Move(100, 495, 100);  // 50 px/s
  slow.Move(100, 490, 200);
  EXPECT_TRUE(slow.SlowRelease(210));

  DragTracker fast;
  fast.Start(100, 500, 0);
  fast.Move(100, 450, 20);
  fast.Move(100, 400, 40);
  // Fifty pixels every 20 ms is fast, and only 10 ms pass after the last move at 40, so this
  // release still carries inertia.
  EXPECT_FALSE(fast.SlowRelease(50));
  EXPECT_TRUE(fast.SlowRelease(40 + kFlickPauseMs + 1)) << "the finger rested before lifting";
}

// The drag turns at y = 300 at 100 ms, so only the 80 px back down to 380 and the 100 ms after the
// turn count; downward travel reads as negative.
TEST(TouchInputTest, AReversalGathersOnlyWhatCameAfterIt) {
  DragTracker drag;
  drag.Start(100, 500, 0);
  drag.Move(100, 400, 50);  // up 100
  drag.Move(100, 300, 100);
  drag.Move(100, 340, 150);  // down 40: starts again
  drag.Move(100, 380, 200);
  EXPECT_EQ(drag.distanceY(), -80);
  EXPECT_EQ(drag.timeY(), 100u);
}

TEST(TouchInputTest, FlickInertiaStepsDecayAndStop) {
  FlickInertia inertia(kFlickK, kFlickDecay);
  inertia.Start(200, 100);  // 2 px/ms
  // The second step is 85% of the first, so these two values pin the starting step and the decay
  // together.
  EXPECT_EQ(inertia.Step(), 600);
  EXPECT_EQ(inertia.Step(), 510);
  int steps = 2;
  while (inertia.Step() != 0) ++steps;
  EXPECT_FALSE(inertia.Active());
  EXPECT_LT(steps, 60);
}

TEST(TouchInputTest, TheVolumeKnobPastEitherEndGivesZeroOrHundred) {
  const BarGeometry bar{100, 700, 240};
  // 220 lies 120 of 240 units past 100, half way; points left or right of the bar clamp to 0 and
  // 100.
  EXPECT_EQ(VolumeForDrag(bar, 20, 710), 0);
  EXPECT_EQ(VolumeForDrag(bar, 460, 710), 100);
  EXPECT_EQ(VolumeForDrag(bar, 220, 710), 50);
  EXPECT_FALSE(VolumeForDrag(bar, 220, 690)) << "above the bar";
}

TEST(TouchInputTest, TheSeekKnobFollowsTheFingerWithinItsBand) {
  SeekDrag seek({100, 300, 200}, 296, 20, 20, 240);
  EXPECT_TRUE(seek.Move(200, 300));
  // 200 is 100 into the 200-wide band starting at 100, so the target is half of 240.
  EXPECT_EQ(seek.target(), 120u);
  EXPECT_EQ(seek.knobX(), 190);
  EXPECT_FALSE(seek.Move(200, 305)) << "same offset";
  EXPECT_FALSE(seek.Move(250, 400)) << "outside the band";
  // A finger past the band's end clamps the target at 240.
  EXPECT_TRUE(seek.Move(500, 310));
  EXPECT_EQ(seek.target(), 240u);
}

TEST(TouchInputTest, TheButtonOfTheScreenShownDoesNotReact) {
  BottomBar bar;
  bar.Layout(480, 800, 1);
  EXPECT_TRUE(bar.Press(140, 760, Tab::Songs, false));
  EXPECT_EQ(bar.Release(140, 760), Tab::None);
  EXPECT_TRUE(bar.Press(240, 760, Tab::Songs, false));
  EXPECT_EQ(bar.Release(240, 760), Tab::Artists);
  EXPECT_TRUE(bar.Press(240, 760, Tab::Songs, false));
  EXPECT_EQ(bar.Release(340, 760), Tab::None) << "released on another tab";
  EXPECT_FALSE(bar.Press(240, 600, Tab::None, false)) << "above the bar";
}

TEST(TouchInputTest, APressedTabGlowsAndTheGlowFades) {
  BottomBar bar;
  bar.Layout(480, 800, 1);
  EXPECT_FALSE(bar.Moving());
  bar.Press(140, 760, Tab::Songs, false);
  EXPECT_FALSE(bar.Moving()) << "the tab of the screen shown does not react";
  bar.Press(240, 760, Tab::Songs, false);
  bar.Release(240, 760);
  int frames = 0;
  // The cap of 10 frames keeps a glow that never fades from hanging the test.
  for (; bar.Moving() && frames < 10; ++frames) bar.Tick();
  EXPECT_EQ(frames, 5) << "30, 23, 16, 9 and 2";
}

}  // namespace
}  // namespace mivo
