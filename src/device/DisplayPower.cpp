/*
 * Switches the display panel only when QueryDisplayPowerSupport found driver support, keeping
 * PowerState and the redraw timer in step, and arms the display-off timers from their settings.
 */
#include "device/DisplayPower.h"

#include "common/TimerIds.h"
#include "platform/DebugLog.h"

namespace mivo {

void QueryDisplayPowerSupport(PowerState& power, platform::PowerControl& control) {
  power.displayPowerSupported = control.DisplayPowerSupported();
}

bool SwitchDisplayPower(PowerState& power, platform::PowerControl& control, const platform::Clock& clock,
                        platform::WindowSystem& windows, platform::WindowHandle mainWindow, bool on) {
  // Without support, PowerState and the timers stay as they are.
  if (!power.displayPowerSupported) {
    DebugLine(u"h/w not support off LCD");
    return false;
  }
  const uint32_t state = on ? platform::kDisplayPowerOn : platform::kDisplayPowerOff;
  control.SetDisplayPower(state);
  if (on) {
    power.DisplayCameOn(clock.TickCount());
    windows.SetTimer(mainWindow, kTimerRedraw, kRedrawPeriodMs);
  } else {
    power.displayOff.store(true);
    windows.KillTimer(mainWindow, kTimerRedraw);
  }
  DebugLine(u"Off LCD %d", state);
  return true;
}

void StartDisplayOffTimers(const Settings& settings, platform::WindowSystem& windows, platform::WindowHandle mainWindow) {
  // The settings are seconds: an OffLCD of 25 arms a 25000 ms timer. A 0 leaves that timer neither
  // armed nor stopped.
  if (settings.OffLCD != 0) windows.SetTimer(mainWindow, kTimerBatteryDisplayOff, settings.OffLCD * 1000u);
  if (settings.ACOffLCD != 0) windows.SetTimer(mainWindow, kTimerMainsDisplayOff, settings.ACOffLCD * 1000u);
}

}  // namespace mivo
