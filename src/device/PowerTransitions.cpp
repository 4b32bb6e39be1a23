/*
 * Keeps the program's record of the display in step with the system's power transitions and starts
 * or stops the main window's timers to match.
 */
#include "device/PowerTransitions.h"

#include "common/TimerIds.h"
#include "device/DisplayPower.h"
#include "platform/DebugLog.h"
#include "platform/PowerSupply.h"

namespace mivo {

namespace {

// The system darkened the display itself: the program only follows.
void DisplayWentIdle(const PowerTransitionContext& context) {
  context.power.displayOff.store(true);
  // No redraws are needed while the panel is dark.
  context.windows.KillTimer(context.mainWindow, kTimerRedraw);
}

}  // namespace

void OnPowerTransition(const PowerTransitionContext& context, uint32_t flags) {
  PowerState& power = context.power;
  DebugLine(u"Power State: 0x%0X LCD %d", flags, power.displayOff.load() ? 1 : 0);
  switch (flags) {
    case platform::kPowerStateUnattended:
      // The unattended state also resets the system idle timer and arms the idle-reset timer with
      // the period read from the suspend time-outs.
      context.control.ResetIdleTimer();
      context.windows.SetTimer(context.mainWindow, kTimerIdleReset, power.idleResetPeriodMs);
      DisplayWentIdle(context);
      return;
    case platform::kPowerStateIdle:
      DisplayWentIdle(context);
      return;
    case platform::kPowerStateOn:
    case platform::kPowerStateOnUserIdle: {
      power.DisplayCameOn(context.clock.TickCount());
      DebugLine(u"LCD ON");
      if (context.windows.GetForegroundWindow() == context.mainWindow) {
        StartDisplayOffTimers(context.settings, context.windows, context.mainWindow);
        context.windows.SetTimer(context.mainWindow, kTimerRedraw, kRedrawPeriodMs);
      }
      return;
    }
    // Flags are matched whole, so any other combination changes nothing.
    default:
      return;
  }
}

}  // namespace mivo
