#include "app/TimerExpiry.h"

#include "app/AppState.h"
#include "app/DebugLog.h"
#include "app/DisplaySwitching.h"
#include "app/Orientation.h"
#include "app/PlayerWindow.h"
#include "app/StartUp.h"
#include "app/Timers.h"

namespace mivo {

namespace {

// The telephony service gets this long to let go of its lines before they are opened again.
constexpr uint32_t kTelephonyRestartPauseMs = 500;

void OnRedrawTick(AppState& app) {
  app.hooks.RedrawScreen(app);
  RunHook(app.windowHooks.AdvanceFlick);
}

void OnPositionTick(AppState& app) {
  RunHook(app.windowHooks.ReadPlayingPosition);
  const ScreenOutput* output = app.presentation.screenOutput.get();
  const bool suspended = output == nullptr || app.presentation.display.suspended();
  // While a key seek is pending the time display shows its target, not the playing position.
  if (!suspended && app.screen.infoOverlayShown && !app.window.seekPending)
    RunHook(app.windowHooks.RedrawTimeDisplay);
}

void RestartTelephony(AppState& app) {
  app.hooks.CloseTelephony(app);
  app.device.Time().Sleep(kTelephonyRestartPauseMs);
  app.hooks.InitTelephony(app);
}

void OnAlbumFlowOpeningTick(AppState& app) {
  uint8_t& steps = app.window.albumFlowOpenSteps;
  if (++steps < 2) {
    RunHook(app.windowHooks.AlbumFlowOpening, false);
    return;
  }
  steps = 0;
  app.device.Windows().KillTimer(app.process.mainWindow, kTimerAlbumFlowOpen);
  RunHook(app.windowHooks.AlbumFlowOpening, true);
  if (app.workers.albumArt.events) {
    app.workers.albumArtPass.Allow();
    app.workers.albumArt.events->work.Pulse();
  }
}

// The one-shot timers, already killed.
void OnOneShot(AppState& app, uint32_t id) {
  MainWindowHooks& hooks = app.windowHooks;
  switch (id) {
    case kTimerClose:
      app.device.Windows().PostMessage(app.process.mainWindow, platform::WM_CLOSE, 0, 0);
      break;
    case kTimerShowAgain:
      ShowFirstScreen(app);
      break;
    case kTimerTelephonyRestart:
      RestartTelephony(app);
      break;
    case kTimerResumeAfterCall:
      RunHook(hooks.PauseMusic);
      break;
    case kTimerResumeLastSong:
      RunHook(hooks.ResumeLastSong);
      break;
    case kTimerKeyGuard:
      app.window.keyGuard = false;
      break;
    case kTimerOrientation:
      RunHook(hooks.ApplyOrientation);
      break;
    case kTimerHookRemoteWindows:
      RunHook(hooks.HookRemoteWindows);
      break;
    case kTimerStartShakePolling:
      DebugLine(u"Start GS polling");
      RunHook(hooks.StartShakePolling);
      break;
    case kTimerHideStockPlayer:
      HideStockPlayer(app);
      break;
    case kTimerApplySystemVolume:
      RunHook(hooks.ApplySavedSystemVolume);
      break;
    default:
      break;
  }
}

}  // namespace

void OnTimer(AppState& app, uint32_t id) {
  switch (id) {
    case kTimerRedraw:
      OnRedrawTick(app);
      return;
    case kTimerClock:
      app.hooks.RefreshClockText(app);
      return;
    case kTimerPosition:
      OnPositionTick(app);
      return;
    case kTimerIdleReset:
      if (!app.playback.paused) RunHook(app.windowHooks.ResetIdleTimer);
      return;
    case kTimerBatteryDisplayOff:
    case kTimerMainsDisplayOff:
      OnDisplayOffTimer(app, id);
      return;
    case kTimerAlbumFlowOpen:
      OnAlbumFlowOpeningTick(app);
      return;
    case kTimerDisplayRotation:
      ApplyDisplayRotation(app);
      return;
    default:
      app.device.Windows().KillTimer(app.process.mainWindow, id);
      OnOneShot(app, id);
      return;
  }
}

}  // namespace mivo
