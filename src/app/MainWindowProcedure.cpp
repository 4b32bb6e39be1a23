/*
 * Routes every main-window message. Creation, close, destroy, focus, paint and erase are handled
 * directly. Input, commands, timers, setting changes and status notices are acted on only between
 * a finished start-up and shutdown, and are dropped with 0 otherwise. Anything else goes to the
 * default procedure. `IsRunningOnlyMessage` and `DispatchWhileRunning` must name the same
 * messages.
 */
#include "app/MainWindowProcedure.h"

#include "app/AppState.h"
#include "app/Commands.h"
#include "app/DisplayRotation.h"
#include "app/FocusChange.h"
#include "app/HardwareKeys.h"
#include "app/ShellHost.h"
#include "app/Shutdown.h"
#include "app/StartUp.h"
#include "device/DisplaySwitching.h"
#include "device/OrientationNotice.h"
#include "device/StatusNotices.h"
#include "app/TimerExpiry.h"
#include "app/Timers.h"

namespace mivo {

namespace {

using platform::PointParamX;
using platform::PointParamY;
using platform::WindowHandle;

// Between a failed or unfinished start-up and the end of shutdown there is nothing for input,
// commands and timers to act on.
bool Running(const AppState& app) { return app.process.started && !app.process.closed; }

void OnTouch(AppState& app, ShellHost& host, uint32_t message, intptr_t lParam) {
  const int x = PointParamX(lParam);
  const int y = PointParamY(lParam);
  switch (message) {
    // A press wakes the display before the touch handler sees it; a move neither wakes the display
    // nor restarts its timers.
    case platform::WM_LBUTTONDOWN:
      WakeOnInput(app.power, host);
      host.TouchPress(x, y);
      break;
    case platform::WM_MOUSEMOVE:
      host.TouchMove(x, y);
      break;
    default:
      // Only WM_LBUTTONUP reaches this branch, because the dispatcher passes just the three touch
      // messages.
      RestartDisplayOffTimers(app);
      host.TouchRelease(x, y);
      break;
  }
}

// Both ends are included in the range.
bool IsStatusNotice(uint32_t message) { return message >= kFirstStatusNotice && message <= kLastStatusNotice; }

// The messages that only a running program acts on.
void DispatchWhileRunning(AppState& app, ShellHost& host, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  switch (message) {
    case platform::WM_SETTINGCHANGE:
      // A setting change with any other first parameter is dropped.
      if (wParam == kSettingDisplayRotation) OnDisplayRotationNotice(app, host);
      return;
    case platform::WM_KEYDOWN:
      OnKeyDown(app, host, static_cast<uint32_t>(wParam));
      return;
    case platform::WM_KEYUP:
      OnKeyUp(app, host, static_cast<uint32_t>(wParam));
      return;
    case platform::WM_COMMAND:
      OnCommand(app, host, wParam, lParam);
      return;
    case platform::WM_TIMER:
      OnTimer(app, host, static_cast<uint32_t>(wParam));
      return;
    case platform::WM_MOUSEMOVE:
    case platform::WM_LBUTTONDOWN:
    case platform::WM_LBUTTONUP:
      OnTouch(app, host, message, lParam);
      return;
    case platform::WM_MOUSEWHEEL:
      RestartDisplayOffTimers(app);
      host.WheelTurned(PointParamX(lParam), PointParamY(lParam), platform::WheelParamDelta(wParam));
      return;
    // This notice lies inside the status-notice range, so `IsRunningOnlyMessage` passes it here
    // and it must come before the default branch.
    case kNoticeOrientation:
      OnOrientationNotice(app.sensors, app.power, app.device.Windows(), app.device.Reg(), app.process.mainWindow,
                          wParam);
      return;
    case platform::kMessageTurnDisplay:
      OnTurnDisplayRequest(app, wParam);
      return;
    default:
      // Only status-range messages reach this branch, because `IsRunningOnlyMessage` filters the
      // rest out first.
      OnStatusNotice(app.status, app.settings, host, message, wParam);
      return;
  }
}

// A message that `DispatchWhileRunning` handles but this list leaves out would go to the default
// procedure instead.
bool IsRunningOnlyMessage(uint32_t message) {
  switch (message) {
    case platform::WM_SETTINGCHANGE:
    case platform::WM_KEYDOWN:
    case platform::WM_KEYUP:
    case platform::WM_COMMAND:
    case platform::WM_TIMER:
    case platform::WM_MOUSEMOVE:
    case platform::WM_LBUTTONDOWN:
    case platform::WM_LBUTTONUP:
    case platform::WM_MOUSEWHEEL:
    case platform::kMessageTurnDisplay:
      return true;
    default:
      return IsStatusNotice(message);
  }
}

}  // namespace

platform::OutsideMessages MainWindowOutsideMessages() {
  // Each pair is a first and a last message, so the WM_NULL and WM_CLOSE pairs admit one message
  // each.
  return platform::OutsideMessages{{platform::WM_NULL, platform::WM_NULL},
                                   {platform::WM_CLOSE, platform::WM_CLOSE},
                                   {platform::WM_SETTINGCHANGE, platform::WM_SETTINGCHANGE},
                                   {platform::WM_COMMAND, platform::WM_COMMAND},
                                   {kFirstStatusNotice, kLastStatusNotice}};
}

intptr_t MainWindowProcedure(AppState& app, ShellHost& host, WindowHandle window, uint32_t message,
                             uintptr_t wParam, intptr_t lParam) {
  platform::WindowSystem& windows = app.device.Windows();
  switch (message) {
    case platform::WM_CREATE:
      // Start-up runs once: a second one would replace the workers' events under running workers.
      return app.process.mainWindow ? 0 : OnCreate(app, host, window);
    case platform::WM_CLOSE:
    case platform::WM_DESTROY:
      // Close and destroy both shut down and post the quit message that ends `MessagePump::Run`.
      CloseApplication(app, host);
      windows.PostQuitMessage(0);
      return 0;
    case platform::WM_SETFOCUS:
      if (Running(app)) OnSetFocus(app, host, wParam);
      return 0;
    case platform::WM_KILLFOCUS:
      if (Running(app)) OnKillFocus(app);
      return 0;
    case platform::WM_PAINT:
      return 0;
    case platform::WM_ERASEBKGND:
      // A nonzero answer reports the background as erased, so the system does not clear it.
      return 1;
    default:
      break;
  }
  // Running-only messages return 0 here even before start-up, so they never reach the default
  // procedure.
  if (!IsRunningOnlyMessage(message)) return windows.DefWindowProc(window, message, wParam, lParam);
  if (Running(app)) DispatchWhileRunning(app, host, message, wParam, lParam);
  return 0;
}

}  // namespace mivo
