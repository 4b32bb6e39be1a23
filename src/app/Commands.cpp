#include "app/Commands.h"

#include "app/AppState.h"
#include "app/DebugLog.h"
#include "app/DisplaySwitching.h"
#include "app/PlayerVolume.h"
#include "app/Timers.h"
#include "playback/PlayerEventBridge.h"

namespace mivo {

namespace {

constexpr uint32_t kFirstPlayState = 1;
constexpr uint32_t kLastPlayState = 11;
constexpr int kRemoteVolumeStep = 5;

void StockPlayerCheck(AppState& app) {
  app.device.Windows().SetTimer(app.process.mainWindow, kTimerHideStockPlayer, kStockPlayerCheckMs);
}

bool IsPlayerNotice(uint32_t id) {
  return (id >= kFirstPlayState && id <= kLastPlayState) || id == kCommandFirstPlaying ||
         id == kCommandPlayerStopped;
}

// 101 to 105: buttons that may have lit the display up; it goes dark again before they act.
void OnWakingCommand(AppState& app, uint32_t id) {
  MainWindowHooks& hooks = app.windowHooks;
  WakeCheck(app);
  switch (id) {
    case kCommandPlayPause:
      RunHook(hooks.PauseMusic);
      StockPlayerCheck(app);
      break;
    case kCommandNext:
      RunHook(hooks.LoadNorRMusic);
      StockPlayerCheck(app);
      break;
    case kCommandPrevious:
      RunHook(hooks.Prev);
      StockPlayerCheck(app);
      break;
    case kCommandNextWhilePlaying:
      if (!app.playback.paused) RunHook(hooks.LoadNorRMusic);
      break;
    case kCommandRandom:
      RunHook(hooks.LoadRandomMusic);
      break;
    default:
      break;
  }
}

// The plug-ins' transport and volume commands.
void OnPluginCommand(AppState& app, uint32_t id, intptr_t lParam) {
  MainWindowHooks& hooks = app.windowHooks;
  switch (id) {
    case kCommandPluginPlayPause:
    case kCommandRemotePlayPause:
      RunHook(hooks.PauseMusic);
      break;
    case kCommandPluginNext:
    case kCommandRemoteNext:
      RunHook(hooks.LoadNorRMusic);
      break;
    case kCommandPluginPrevious:
    case kCommandRemotePrevious:
      RunHook(hooks.Prev);
      break;
    case kCommandPluginSetVolume:
      SetMusicVolume(app, static_cast<int>(lParam & 0xFF));
      return;
    case kCommandPluginSaveVolume:
      SaveMusicVolume(app);
      return;
    case kCommandRemoteVolumeUp:
    case kCommandRemoteVolumeDown:
      StepMusicVolume(app, id == kCommandRemoteVolumeUp ? kRemoteVolumeStep : -kRemoteVolumeStep);
      SaveMusicVolume(app);
      break;
    default:
      return;
  }
  StockPlayerCheck(app);
}

}  // namespace

void OnCommand(AppState& app, uintptr_t wParam, intptr_t lParam) {
  const uint32_t id = static_cast<uint32_t>(wParam & 0xFFFF);
  DebugLine(u"WM_COMMAND %d", id);
  if (IsPlayerNotice(id)) {
    RunHook(app.windowHooks.PlayerNotice, id);
  } else if (id >= kCommandPlayPause && id <= kCommandRandom) {
    OnWakingCommand(app, id);
  } else {
    OnPluginCommand(app, id, lParam);
  }
}

}  // namespace mivo
