#include "app/TimerExpiry.h"

#include "app/AppState.h"
#include "app/DisplayRotation.h"
#include "app/ShellHost.h"
#include "platform/DebugLog.h"
#include "device/DisplaySwitching.h"
#include "app/PlayerWindow.h"
#include "app/StartUp.h"
#include "app/Timers.h"

namespace mivo {

namespace {

// The telephony service gets this long to let go of its lines before they are opened again.
constexpr uint32_t kTelephonyRestartPauseMs = 500;

// A still screen does not need the redraw timer: it stops, and whatever moves again restarts it.
void OnRedrawTick(AppState& app, ShellHost& host) {
  host.RedrawScreen();
  host.AdvanceFlick();
  if (!host.ScreenMoving()) app.device.Windows().KillTimer(app.process.mainWindow, kTimerRedraw);
}

// The clock's second: without the redraw timer running, the still screen is drawn once for it.
void OnClockTick(AppState& app, ShellHost& host) {
  host.RefreshClockText();
  if (!app.device.Windows().IsTimerSet(app.process.mainWindow, kTimerRedraw)) host.RedrawScreen();
}

void OnPositionTick(AppState& app, ShellHost& host) {
  host.ReadPlayingPosition();
  const ScreenOutput* output = app.presentation.screenOutput.get();
  const bool suspended = output == nullptr || app.presentation.display.suspended();
  // While a key seek is pending the time display shows its target, not the playing position.
  if (!suspended && app.screen.infoOverlayShown && !app.window.seekPending)
    host.RedrawTimeDisplay();
}

void RestartTelephony(AppState& app, ShellHost& host) {
  host.CloseTelephony();
  app.device.Time().Sleep(kTelephonyRestartPauseMs);
  host.InitTelephony();
}

void OnAlbumFlowOpeningTick(AppState& app, ShellHost& host) {
  uint8_t& steps = app.window.albumFlowOpenSteps;
  if (++steps < 2) {
    host.AlbumFlowOpening(false);
    return;
  }
  steps = 0;
  app.device.Windows().KillTimer(app.process.mainWindow, kTimerAlbumFlowOpen);
  host.AlbumFlowOpening(true);
  if (app.workers.albumArt.events) {
    app.workers.albumArtPass.Allow();
    app.workers.albumArt.events->work.Pulse();
  }
}

// The one-shot timers, already killed.
void OnOneShot(AppState& app, ShellHost& host, uint32_t id) {
  switch (id) {
    case kTimerClose:
      app.device.Windows().PostMessage(app.process.mainWindow, platform::WM_CLOSE, 0, 0);
      break;
    case kTimerShowAgain:
      ShowFirstScreen(app, host);
      break;
    case kTimerTelephonyRestart:
      RestartTelephony(app, host);
      break;
    case kTimerResumeAfterCall:
      // Music the user started meanwhile is not paused by the toggle.
      if (host.MusicPaused()) host.PauseMusic();
      break;
    case kTimerResumeLastSong:
      host.ResumeLastSong();
      break;
    case kTimerKeyGuard:
      app.window.keyGuard = false;
      break;
    case kTimerOrientation:
      host.ApplyOrientation();
      break;
    case kTimerHookRemoteWindows:
      host.HookRemoteWindows();
      break;
    case kTimerStartShakePolling:
      DebugLine(u"Start GS polling");
      host.StartShakePolling();
      break;
    case kTimerHideStockPlayer:
      HideStockPlayer(app);
      break;
    case kTimerApplySystemVolume:
      host.ApplySavedSystemVolume();
      break;
    default:
      break;
  }
}

}  // namespace

void OnTimer(AppState& app, ShellHost& host, uint32_t id) {
  switch (id) {
    case kTimerRedraw:
      OnRedrawTick(app, host);
      return;
    case kTimerClock:
      OnClockTick(app, host);
      return;
    case kTimerPosition:
      OnPositionTick(app, host);
      return;
    case kTimerIdleReset:
      if (!app.playback.paused) host.ResetIdleTimer();
      return;
    case kTimerBatteryDisplayOff:
    case kTimerMainsDisplayOff:
      OnDisplayOffTimer(id, app.power, app.status, host, app.device.Windows(), app.process.mainWindow);
      return;
    case kTimerAlbumFlowOpen:
      OnAlbumFlowOpeningTick(app, host);
      return;
    case kTimerDisplayRotation:
      ApplyDisplayRotation(app, host);
      return;
    default:
      app.device.Windows().KillTimer(app.process.mainWindow, id);
      OnOneShot(app, host, id);
      return;
  }
}

}  // namespace mivo
