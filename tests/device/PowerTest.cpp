// The display panel's power, the power transitions, the idle-reset period and the audio device's
// power, against the simulated power management and a main window on the manual clock.
#include <gtest/gtest.h>

#include "DeviceFakes.h"
#include "common/TimerIds.h"
#include "device/AudioPower.h"
#include "device/DisplayPower.h"
#include "device/PowerTimeouts.h"
#include "device/PowerTransitions.h"
#include "platform/PowerSupply.h"

namespace mivo {
namespace {

// Each case gives the two optional timeouts and the period expected back; an empty timeout and a
// zero behave the same, as the {0, 0} and {nullopt, nullopt} rows both give 998500.
struct PeriodCase {
  std::optional<uint32_t> battery;
  std::optional<uint32_t> mains;
  uint32_t period;
};

class IdleReset : public testing::TestWithParam<PeriodCase> {};

// The shorter nonzero timeout is turned into milliseconds and cut by 500: 60 and 300 give 60000 −
// 500 = 59500 in either order, 0 and 120 skip the zero and give 119500, and 1 and 0 give 500.
TEST_P(IdleReset, FiresHalfASecondBeforeTheShorterTimeout) {
  EXPECT_EQ(IdleResetPeriod(GetParam().battery, GetParam().mains), GetParam().period);
}

INSTANTIATE_TEST_SUITE_P(Table, IdleReset,
                         testing::Values(PeriodCase{0, 0, 998500}, PeriodCase{60, 300, 59500},
                                         PeriodCase{300, 60, 59500}, PeriodCase{std::nullopt, std::nullopt, 998500},
                                         PeriodCase{0, 120, 119500}, PeriodCase{1800, 3600, 1799500},
                                         PeriodCase{1, 0, 500}, PeriodCase{UINT32_MAX, UINT32_MAX, 4294966500u}));

class Power : public testing::Test {
 protected:
  // Starting at tick 5000 lets a stored tick be told apart from the unset value 0, which the
  // unknown-transition test relies on.
  Power() { clock.Advance(5000); }

  // The redraw timer shows whether the display is being treated as on.
  bool RedrawRuns() { return timers.windows->IsTimerSet(timers.window, kTimerRedraw); }

  test::TimerWindow timers;
  platform::ManualClock& clock = timers.clock;
  // The driver here supports display power; the test without support builds its own control with
  // false.
  platform::SimulatedPowerControl control{true};
  PowerState power;
  Settings settings;
};

TEST_F(Power, SwitchingTheDisplayKeepsItsFlagTickAndRedrawTimer) {
  QueryDisplayPowerSupport(power, control);
  // Support is queried before switching, because that answer decides whether a switch happens at
  // all.
  ASSERT_TRUE(SwitchDisplayPower(power, control, clock, *timers.windows, timers.window, false));
  EXPECT_EQ(control.DisplayPower(), platform::kDisplayPowerOff);
  EXPECT_TRUE(power.displayOff.load());
  EXPECT_FALSE(RedrawRuns());
  clock.Advance(100);
  ASSERT_TRUE(SwitchDisplayPower(power, control, clock, *timers.windows, timers.window, true));
  EXPECT_EQ(control.DisplayPower(), platform::kDisplayPowerOn);
  EXPECT_FALSE(power.displayOff.load());
  // The tick of switching on is stored: 5000 from the fixture plus the 100 just advanced.
  EXPECT_EQ(power.displayOnTick.load(), 5100u);
  EXPECT_TRUE(RedrawRuns());
}

TEST_F(Power, WithoutDriverSupportNothingIsSwitched) {
  platform::SimulatedPowerControl unsupported{false};
  QueryDisplayPowerSupport(power, unsupported);
  EXPECT_FALSE(SwitchDisplayPower(power, unsupported, clock, *timers.windows, timers.window, false));
  EXPECT_FALSE(power.displayOff.load());
}

// Only the battery timer is expected: 25 s after the fixture's tick 5000 it fires at 30000, and
// the window kills it on firing, so it appears once; ACOffLCD 0 starts no mains timer.
TEST_F(Power, TheDisplayOffTimersRunForTheirSettings) {
  settings.OffLCD = 25;
  settings.ACOffLCD = 0;
  StartDisplayOffTimers(settings, *timers.windows, timers.window);
  timers.windows->RunFor(60000);
  EXPECT_EQ(timers.expired, (std::vector<std::pair<uint32_t, uint32_t>>{{kTimerBatteryDisplayOff, 30000}}));
}

struct TransitionCase {
  uint32_t flags;
  bool displayOff;
  bool redraw;    // timer 1029 runs afterwards
  bool idleReset; // the idle timer was reset and timer 1035 runs
};

// Combines the Power fixture with a parameter per transition.
class Transition : public Power, public testing::WithParamInterface<TransitionCase> {};

TEST_P(Transition, FollowsTheSystemsPowerState) {
  // The display flag starts opposite to the expected result, and the redraw timer is running with
  // the window in front, so every row shows a real change; 59500 is the period for timeouts of 60
  // and 300.
  power.idleResetPeriodMs = 59500;
  power.displayOff.store(!GetParam().displayOff);
  timers.windows->SetTimer(timers.window, kTimerRedraw, kRedrawPeriodMs);
  timers.windows->SetForegroundWindow(timers.window);
  const PowerTransitionContext context{power, settings, control, clock, *timers.windows, timers.window};
  OnPowerTransition(context, GetParam().flags);
  EXPECT_EQ(power.displayOff.load(), GetParam().displayOff);
  EXPECT_EQ(RedrawRuns(), GetParam().redraw);
  EXPECT_EQ(control.IdleResets() == 1, GetParam().idleReset);
  EXPECT_EQ(timers.windows->IsTimerSet(timers.window, kTimerIdleReset), GetParam().idleReset);
}

// Unattended turns the display off, stops redraw and resets the idle timer; Idle turns it off
// without a reset; On and OnUserIdle leave it on with redraw running.
INSTANTIATE_TEST_SUITE_P(Table, Transition,
                         testing::Values(TransitionCase{platform::kPowerStateUnattended, true, false, true},
                                         TransitionCase{platform::kPowerStateIdle, true, false, false},
                                         TransitionCase{platform::kPowerStateOn, false, true, false},
                                         TransitionCase{platform::kPowerStateOnUserIdle, false, true, false}));

TEST_F(Power, AnUnknownTransitionChangesNothing) {
  const PowerTransitionContext context{power, settings, control, clock, *timers.windows, timers.window};
  // A flag not in the table leaves both the display flag and the on-tick untouched, so the tick
  // stays 0 although the clock reads 5000.
  OnPowerTransition(context, 0x00200000);
  EXPECT_FALSE(power.displayOff.load());
  EXPECT_EQ(power.displayOnTick.load(), 0u);
}

TEST_F(Power, TheAudioDeviceIsHeldOnceWhilePlayingAndLetGoAtThePause) {
  PowerUpAudio(power, control);
  const uintptr_t held = control.AudioRequirement();
  ASSERT_NE(held, 0u);
  // A second power-up while already powered must keep the same requirement rather than take
  // another.
  PowerUpAudio(power, control);
  EXPECT_EQ(control.AudioRequirement(), held) << "one requirement while playing";
  EXPECT_TRUE(power.audioPowered.load());
  // ReleaseAudio hands back the requirement it let go of, and 0 once nothing is held.
  EXPECT_EQ(ReleaseAudio(power, control), held);
  EXPECT_EQ(control.AudioRequirement(), 0u);
  EXPECT_FALSE(power.audioPowered.load());
  EXPECT_EQ(ReleaseAudio(power, control), 0u) << "nothing held twice";
}

TEST(PowerTransitions, ReachThePowerWatchInOrderWithTheSupplysChanges) {
  // The supply queues transitions in arrival order and signals Changed; Wait(0) checks the signal
  // without blocking, and TakeTransitions empties the queue, so the second take is empty.
  platform::SimulatedPowerSupply supply{platform::PowerStatus{50, 0}};
  supply.AddTransition(platform::kPowerStateIdle);
  supply.AddTransition(platform::kPowerStateOn);
  EXPECT_TRUE(supply.Changed().Wait(0));
  EXPECT_EQ(supply.TakeTransitions(), (std::vector<uint32_t>{platform::kPowerStateIdle, platform::kPowerStateOn}));
  EXPECT_TRUE(supply.TakeTransitions().empty());
}

}  // namespace
}  // namespace mivo
