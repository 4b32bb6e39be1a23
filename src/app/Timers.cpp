/*
 * Starts and stops the main window's periodic timers as a group. SetAllTimer starts the redraw,
 * clock and idle-reset timers and restarts the display-off pair; KillAllTimer stops redraw, clock
 * and the display-off pair but leaves the idle-reset timer running.
 */
#include "app/Timers.h"

#include "app/AppState.h"
#include "device/DisplayPower.h"
#include "platform/DebugLog.h"

namespace mivo {

void SetAllTimer(AppState& app) {
  platform::WindowSystem& windows = app.device.Windows();
  platform::WindowHandle window = app.process.mainWindow;
  windows.SetTimer(window, kTimerRedraw, 60);
  windows.SetTimer(window, kTimerClock, 1000);
  windows.SetTimer(window, kTimerIdleReset, app.power.idleResetPeriodMs);
  RestartDisplayOffTimers(app);
  if (app.settings.DebugOn) LogLine(u"SetAllTimer");
}

void RestartDisplayOffTimers(AppState& app) {
  StartDisplayOffTimers(app.settings, app.device.Windows(), app.process.mainWindow);
}

void KillAllTimer(AppState& app) {
  platform::WindowSystem& windows = app.device.Windows();
  platform::WindowHandle window = app.process.mainWindow;
  for (uint32_t id : {kTimerRedraw, kTimerClock, kTimerBatteryDisplayOff, kTimerMainsDisplayOff})
    windows.KillTimer(window, id);
  if (app.settings.DebugOn) LogLine(u"KillAllTimer");
}

}  // namespace mivo
