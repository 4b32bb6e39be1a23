// The main window's timers: the periodic ones in front and in the background, the display-off
// timers by power state, the progress timer, and the display rotation's settling timer.
#include "MainWindowFixture.h"
#include "app/FocusChange.h"
#include "app/DisplayRotation.h"
#include "device/OrientationNotice.h"

namespace mivo {
namespace {

using Timers = test::MainWindowFixture;

TEST_F(Timers, InTheBackgroundThePeriodicTimersRestAndComingBackRedrawsAfter80Ms) {
  // Charging, with a 5 s display-off on external power, so a running display-off timer would fire
  // well within the minute.
  app.settings.ACOffLCD = 5;
  app.status.externalPower = 1;
  // Another window taking the front suspends the display.
  platform::WindowHandle other = windows.CreateWindow(u"Other", u"Other", 0, [](platform::WindowHandle, uint32_t, uintptr_t, intptr_t) -> intptr_t { return 0; });
  windows.SetForegroundWindow(other);
  windows.RunPending();
  EXPECT_TRUE(app.presentation.display.suspended());
  // Counts taken at the moment the window left the front.
  const int redraws = hooks.redraws;
  const int clockRefreshes = hooks.clockRefreshes;
  const int flickSteps = this->flickSteps;
  // A full minute passes with no redraw, clock refresh, flick step or recorded call.
  Run(60000);
  EXPECT_EQ(hooks.redraws, redraws);
  EXPECT_EQ(hooks.clockRefreshes, clockRefreshes);
  EXPECT_EQ(this->flickSteps, flickSteps);
  EXPECT_TRUE(calls.empty()) << "no display-off timer ran";

  windows.SetForegroundWindow(main);
  windows.RunPending();
  EXPECT_FALSE(app.presentation.display.suspended());
  // Back in front, the first redraw comes exactly 80 ms later: none after 79, one after 80.
  Run(79);
  EXPECT_EQ(hooks.redraws, redraws);
  Run(1);
  EXPECT_EQ(hooks.redraws, redraws + 1);
  Run(1000);
  // Within a further second there are more than ten redraws, so the periodic timers run again.
  EXPECT_GT(hooks.redraws, redraws + 10) << "the periodic timers run again";
  EXPECT_GT(hooks.clockRefreshes, clockRefreshes);
}

// One power and play state, and whether a display-off should happen within the 30 s run.
struct DisplayOffCase {
  const char* name;
  uint8_t externalPower;
  bool paused;
  bool expectOff;
};

class DisplayOffTimers : public Timers, public testing::WithParamInterface<DisplayOffCase> {};

TEST_P(DisplayOffTimers, DarkenTheDisplayOnlyInTheirOwnPowerStateWhilePlaying) {
  const DisplayOffCase& c = GetParam();
  // 10 s on battery and 20 s on external power, both shorter than the run.
  app.settings.OffLCD = 10;
  app.settings.ACOffLCD = 20;
  app.status.externalPower = c.externalPower;
  app.playback.paused = c.paused;
  Post(platform::WM_LBUTTONUP);  // user activity restarts both timers
  Run(30000);
  // The display-off is the last recorded call exactly when it is expected, and it happens at most
  // once.
  EXPECT_EQ(calls.back() == "SwitchDisplay off", c.expectOff);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "SwitchDisplay off"), c.expectOff ? 1 : 0);
}

// The case names mark externalPower 0 as battery, 1 as charging and 2 as full. A full battery on
// external power, or a paused player, never darkens the display.
INSTANTIATE_TEST_SUITE_P(Cases, DisplayOffTimers,
                         testing::Values(DisplayOffCase{"OnBattery", 0, false, true},
                                         DisplayOffCase{"Charging", 1, false, true},
                                         DisplayOffCase{"FullOnExternalPower", 2, false, false},
                                         DisplayOffCase{"Paused", 0, true, false}),
                         [](const testing::TestParamInfo<DisplayOffCase>& info) { return std::string(info.param.name); });

TEST_F(Timers, TheBatteryTimerFiresAfterOffLcdSecondsAndOnlyOnce) {
  app.settings.OffLCD = 10;
  Post(platform::WM_LBUTTONUP);
  // OffLCD 10 is 10 s. After 9999 ms only the touch release is recorded, at 0,0 because lParam was
  // 0; one more ms turns the display off.
  Run(9999);
  EXPECT_EQ(calls, std::vector<std::string>{"TouchRelease 0,0"});
  Run(1);
  EXPECT_EQ(calls.back(), "SwitchDisplay off");
  // Switching the display back on does not restart the timer, so 30 s more add no second call.
  DisplayOn();
  Run(30000);
  EXPECT_EQ(calls.back(), "SwitchDisplay off") << "the timer killed itself";
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(Timers, TouchesReachTheirHandlersWithTheirCoordinates) {
  // Points are packed into lParam and unpacked for each handler; the wheel's -240 comes from
  // wParam.
  Post(platform::WM_LBUTTONDOWN, 0, platform::MakePointParam(10, 20));
  Post(platform::WM_MOUSEMOVE, 0, platform::MakePointParam(12, 25));
  Post(platform::WM_LBUTTONUP, 0, platform::MakePointParam(13, 30));
  Post(platform::WM_MOUSEWHEEL, platform::MakeWheelParam(-240), platform::MakePointParam(14, 35));
  EXPECT_EQ(calls, (std::vector<std::string>{"TouchPress 10,20", "TouchMove 12,25", "TouchRelease 13,30",
                                             "WheelTurned -240 14,35"}));
}

TEST_F(Timers, ProgressTimerRedrawsTheTimeOnlyWhenItCanBeSeen) {
  app.screen.infoOverlayShown = true;
  windows.SetTimer(main, kTimerPosition, 1000);
  Run(1000);
  // With the overlay shown, each tick reads the position and redraws the time.
  EXPECT_EQ(calls, (std::vector<std::string>{"ReadPlayingPosition", "RedrawTimeDisplay"}));
  calls.clear();
  // For the next three seconds the time cannot be seen (overlay hidden, then a seek pending, then
  // the display suspended), so each tick only reads the position.
  app.screen.infoOverlayShown = false;
  Run(1000);
  app.screen.infoOverlayShown = true;
  app.window.seekPending = true;
  Run(1000);
  app.window.seekPending = false;
  app.presentation.display.SetSuspended(true);
  Run(1000);
  EXPECT_EQ(calls, std::vector<std::string>(3, "ReadPlayingPosition"));
}

TEST_F(Timers, IdleResetKeepsTheDeviceAwakeOnlyWhilePlaying) {
  windows.SetTimer(main, kTimerIdleReset, 1000);
  Run(1000);
  app.playback.paused = true;
  Run(1000);
  // One tick while playing resets the idle timer, and the tick after the pause does not.
  EXPECT_EQ(calls, std::vector<std::string>{"ResetIdleTimer"});
}

// Music goes on playing behind another program, so losing the front leaves the idle reset running
// (only the drawing, the clock and the display-off timers rest): the device must not fall asleep.
TEST_F(Timers, IdleResetGoesOnInTheBackground) {
  windows.SetTimer(main, kTimerIdleReset, 1000);
  app.playback.paused = false;
  platform::WindowHandle other = windows.CreateWindow(u"Other", u"Other", 0, [](platform::WindowHandle, uint32_t, uintptr_t, intptr_t) -> intptr_t { return 0; });
  windows.SetForegroundWindow(other);
  windows.RunPending();
  ASSERT_TRUE(app.presentation.display.suspended()) << "the window lost the front";
  Run(2000);
  // Two seconds in the background with a 1000 ms timer give two resets.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "ResetIdleTimer"), 2);
}

TEST_F(Timers, OneShotTimersActOnce) {
  app.playback.paused = true;  // as a call left it: the resume after the call plays again
  // All six timers are due after 10 ms. Each acts exactly once within the second, in the order
  // they were set.
  for (uint32_t id : {kTimerResumeAfterCall, kTimerResumeLastSong, kTimerOrientation, kTimerHookRemoteWindows,
                      kTimerStartShakePolling, kTimerApplySystemVolume})
    windows.SetTimer(main, id, 10);
  Run(1000);
  // The resume after a call goes through the PauseMusic hook, and the orientation call shows the
  // pending orientation value as it stands (255).
  EXPECT_EQ(calls, (std::vector<std::string>{"PauseMusic", "ResumeLastSong", "ApplyOrientation 255", "HookRemoteWindows",
                                             "StartShakePolling", "ApplySavedSystemVolume"}));
}

TEST_F(Timers, ResumeAfterACallLeavesMusicAloneThatPlaysAlready) {
  app.playback.paused = false;  // the user started it during the call
  windows.SetTimer(main, kTimerResumeAfterCall, 2500);
  Run(2500);
  // Music already playing when the timer fires: nothing is recorded.
  EXPECT_EQ(calls, std::vector<std::string>{});
}

TEST_F(Timers, AlbumFlowOpensInTwoStepsAndWakesTheAlbumArtWorker) {
  windows.SetTimer(main, kTimerAlbumFlowOpen, 45);
  Run(1000);
  // One timer start gives two opening steps, the second marked last. Starting again gives a first
  // step after 45 ms.
  EXPECT_EQ(calls, (std::vector<std::string>{"AlbumFlowOpening", "AlbumFlowOpening last"}));
  windows.SetTimer(main, kTimerAlbumFlowOpen, 45);
  Run(45);
  EXPECT_EQ(calls.back(), "AlbumFlowOpening") << "a new opening starts from its first step";
}

TEST_F(Timers, TelephonyRestartsHalfASecondAfterItClosed) {
  const uint32_t before = Now();
  windows.SetTimer(main, kTimerTelephonyRestart, 0);
  windows.RunPending();
  // The clock moves exactly 500 ms while the timer is handled, so the restart waits inside the
  // handler.
  EXPECT_EQ(Now() - before, 500u);
}

class DisplayRotation : public Timers {
 protected:
  // Turns the output and then posts the setting change, as the system reports a turned display.
  void Turn(int code) {
    ASSERT_TRUE(app.presentation.screenOutput->SetOrientation(code));
    Post(platform::WM_SETTINGCHANGE, kSettingDisplayRotation);
  }
};

TEST_F(DisplayRotation, SettlesForHalfASecondWithoutTheAccelerometer) {
  // The fixture's default ignores rotation (see the next test), so that is switched off here.
  app.settings.IgnoreScreenRotation = 0;
  // Each turn restarts the 500 ms settle. The turn to 4 at 200 ms pushes the settle to 700 ms, and
  // only the last code is applied.
  Turn(1);
  Run(200);
  Turn(4);
  Run(499);
  EXPECT_TRUE(calls.empty());
  Run(1);
  EXPECT_EQ(calls, std::vector<std::string>{"MoveLayoutRotation 4"});
  EXPECT_EQ(app.screen.displayRotation, 4);
  EXPECT_EQ(app.presentation.display.rotation(), 4);
}

TEST_F(DisplayRotation, GoesToTheOutputAtOnceWhenRotationIsIgnored) {
  // With rotation ignored, the display takes the rotation at once and no settling call follows.
  Turn(2);
  EXPECT_EQ(app.presentation.display.rotation(), 2);
  Run(1000);
  EXPECT_TRUE(calls.empty());
}

TEST_F(DisplayRotation, AnOutputThatKeepsTheDisplayUprightTurnsTheLayoutInstead) {
  app.settings.IgnoreScreenRotation = 0;
  hooks.keepsDisplayUpright = true;
  // The layout turns to 1, while the display rotation and the output's orientation stay 0.
  Turn(1);
  Run(500);
  EXPECT_EQ(calls, std::vector<std::string>{"MoveLayoutRotation 1"});
  EXPECT_EQ(app.screen.displayRotation, 0);
  EXPECT_EQ(app.presentation.screenOutput->QueryOrientation(), 0);
}

TEST_F(DisplayRotation, IsIgnoredByTheOpenGlOutput) {
  // With the OpenGL output both rotations stay 0.
  hooks.usesOpenGl = true;
  Turn(2);
  Run(1000);
  EXPECT_EQ(app.screen.displayRotation, 0);
  EXPECT_EQ(app.presentation.display.rotation(), 0);
}

}  // namespace
}  // namespace mivo
