/*
 * Decides when the panel goes dark or lights again, always through DeviceHost::SwitchDisplay,
 * using PowerState's display-off flag, display-on tick and key flag.
 */
#include "device/DisplaySwitching.h"

#include "common/TimerIds.h"

namespace mivo {

void WakeCheck(const PowerState& power, const platform::Clock& clock, DeviceHost& host) {
  const uint32_t onTick = power.displayOnTick.load();
  if (onTick == 0 || power.displayOff.load()) return;
  // The unsigned difference stays right across a tick wrap. A panel lit less than kWakeCheckMs ago
  // goes dark again, and tick 0 means none was recorded.
  if (clock.TickCount() - onTick < kWakeCheckMs) host.SwitchDisplay(false);
}

void OnDisplayOffTimer(uint32_t timerId, const PowerState& power, const StatusState& status, DeviceHost& host,
                       platform::WindowSystem& windows, platform::WindowHandle mainWindow) {
  // Killed first, so each timer fires once.
  windows.KillTimer(mainWindow, timerId);
  // At 100 % on external power (state 2) neither timer applies: the display stays on.
  const uint8_t powerState = timerId == kTimerBatteryDisplayOff ? kOnBattery : kCharging;
  // The panel goes dark only while music plays, the main window is in front and the panel is still
  // lit.
  if (status.externalPower != powerState || host.MusicPaused()) return;
  if (windows.GetForegroundWindow() != mainWindow || power.displayOff.load()) return;
  host.SwitchDisplay(false);
}

void ToggleDisplayByKey(PowerState& power, DeviceHost& host) {
  // keyDisplayOff true means the key darkened the panel last, so this press lights it.
  const bool switchOn = power.keyDisplayOff;
  host.SwitchDisplay(switchOn);
  power.keyDisplayOff = !switchOn;
}

void WakeOnInput(PowerState& power, DeviceHost& host) {
  if (!power.displayOff.load()) return;
  host.SwitchDisplay(true);
  power.keyDisplayOff = false;
}

}  // namespace mivo
