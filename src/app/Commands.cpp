#include "app/Commands.h"

#include "app/AppState.h"
#include "app/ShellHost.h"
#include "platform/DebugLog.h"
#include "device/DisplaySwitching.h"
#include "device/PlayerVolume.h"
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
         id == kCommandPlayerStopped || id == kCommandOutputFailed;
}

// 101 to 105: buttons that may have lit the display up; it goes dark again before they act.
void OnWakingCommand(AppState& app, ShellHost& host, uint32_t id) {
  WakeCheck(app.power, app.device.Time(), host);
  switch (id) {
    case kCommandPlayPause:
      host.PauseMusic();
      StockPlayerCheck(app);
      break;
    case kCommandNext:
      host.LoadNorRMusic();
      StockPlayerCheck(app);
      break;
    case kCommandPrevious:
      host.Prev();
      StockPlayerCheck(app);
      break;
    case kCommandNextWhilePlaying:
      if (!app.playback.paused) host.LoadNorRMusic();
      break;
    case kCommandRandom:
      host.LoadRandomMusic();
      break;
    default:
      break;
  }
}

// The plug-ins' transport and volume commands.
void OnPluginCommand(AppState& app, ShellHost& host, uint32_t id, intptr_t lParam) {
  switch (id) {
    case kCommandPluginPlayPause:
    case kCommandRemotePlayPause:
      host.PauseMusic();
      break;
    case kCommandPluginNext:
    case kCommandRemoteNext:
      host.LoadNorRMusic();
      break;
    case kCommandPluginPrevious:
    case kCommandRemotePrevious:
      host.Prev();
      break;
    case kCommandPluginSetVolume:
      SetMusicVolume(app.settings, host, static_cast<int>(lParam & 0xFF));
      return;
    case kCommandPluginSaveVolume:
      SaveMusicVolume(app.settings, app.device.Reg());
      return;
    case kCommandRemoteVolumeUp:
    case kCommandRemoteVolumeDown:
      StepMusicVolume(app.settings, host, id == kCommandRemoteVolumeUp ? kRemoteVolumeStep : -kRemoteVolumeStep);
      SaveMusicVolume(app.settings, app.device.Reg());
      break;
    default:
      return;
  }
  StockPlayerCheck(app);
}

}  // namespace

void OnCommand(AppState& app, ShellHost& host, uintptr_t wParam, intptr_t lParam) {
  const uint32_t id = static_cast<uint32_t>(wParam & 0xFFFF);
  DebugLine(u"WM_COMMAND %d", id);
  if (IsPlayerNotice(id)) {
    host.PlayerNotice(id);
  } else if (id >= kCommandPlayPause && id <= kCommandRandom) {
    OnWakingCommand(app, host, id);
  } else {
    OnPluginCommand(app, host, id, lParam);
  }
}

}  // namespace mivo
