/*
 * Decides when the main window asks the power hook to switch the display. The wake check darkens a
 * display lit under 2500 ms ago, the off timers switch it off under their power state, and the key
 * toggles it.
 */
#include "app/DisplaySwitching.h"

#include "app/AppState.h"
#include "app/Timers.h"

namespace mivo {

namespace {

constexpr uint8_t kOnBattery = 0;
constexpr uint8_t kCharging = 1;

void SwitchDisplay(AppState& app, bool on) { RunHook(app.windowHooks.SwitchDisplay, on); }

}  // namespace

void WakeCheck(AppState& app) {
  const uint32_t onTick = app.window.displayOnTick.load();
  if (onTick == 0 || app.window.displayOff.load()) return;
  // For example, lit at tick 10000 and checked at 11200: 1200 < 2500, so the display goes off
  // again.
  if (app.device.Time().TickCount() - onTick < kWakeCheckMs) SwitchDisplay(app, false);
}

void OnDisplayOffTimer(AppState& app, uint32_t timerId) {
  platform::WindowSystem& windows = app.device.Windows();
  const platform::WindowHandle main = app.process.mainWindow;
  // The timer is killed first, so it fires once whatever the checks below decide.
  windows.KillTimer(main, timerId);
  // At 100 % on external power (state 2) neither timer applies: the display stays on.
  const uint8_t powerState = timerId == kTimerBatteryDisplayOff ? kOnBattery : kCharging;
  if (app.status.externalPower != powerState || app.playback.paused) return;
  if (windows.GetForegroundWindow() != main || app.window.displayOff.load()) return;
  SwitchDisplay(app, false);
}

void ToggleDisplayByKey(AppState& app) {
  // keyDisplayOff true means this key darkened the display, so this press switches it back on.
  const bool switchOn = app.window.keyDisplayOff;
  SwitchDisplay(app, switchOn);
  app.window.keyDisplayOff = !switchOn;
}

}  // namespace mivo
