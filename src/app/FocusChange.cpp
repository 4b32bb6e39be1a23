/*
 * Handles the main window gaining and losing focus. A gain hides the shell's bars, and after the
 * first show it also resumes the output, brings the window forward, restarts text animations and
 * the clock, and sets the redraw timer. A loss shows the bars, suspends the output and stops the
 * timers.
 */
#include "app/FocusChange.h"

#include "app/AppState.h"
#include "app/ShellHost.h"
#include "platform/DebugLog.h"
#include "app/Timers.h"

namespace mivo {

void OnSetFocus(AppState& app, ShellHost& host, uintptr_t wParam) {
  DebugLine(u"WM_SETFOCUS %d", app.process.firstShowPending ? 1 : 0);
  app.process.minimizeTick = 0;
  app.device.SystemShell().RequestFullScreen(platform::SHFS_HIDETASKBAR | platform::SHFS_HIDESIPBUTTON |
                                             platform::SHFS_HIDESTARTICON);
  // Before the first show, a focus gain only clears the minimize tick and hides the bars.
  if (app.process.firstShowPending) return;
  platform::WindowSystem& windows = app.device.Windows();
  const platform::WindowHandle main = app.process.mainWindow;
  if (app.presentation.screenOutput) app.presentation.screenOutput->ResumeOutput();
  windows.ShowWindow(main, platform::ShowCommand::Show);
  windows.SetForegroundWindow(main);
  host.RestartTextAnimations();
  host.RefreshClockText();
  windows.SetTimer(main, kTimerShowAgain, kRedrawAfterFocusMs);
  // A wParam of 1 also sets the key guard and starts its timer.
  if (wParam == 1) {
    app.window.keyGuard = true;
    windows.SetTimer(main, kTimerKeyGuard, kKeyGuardMs);
  }
}

void OnKillFocus(AppState& app) {
  DebugLine(u"WM_KILLFOCUS");
  app.device.SystemShell().RequestFullScreen(platform::SHFS_SHOWTASKBAR | platform::SHFS_SHOWSTARTICON);
  if (app.presentation.screenOutput) app.presentation.screenOutput->SuspendOutput();
  KillAllTimer(app);
}

}  // namespace mivo
