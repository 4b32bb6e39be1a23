#include "app/HardwareKeys.h"

#include "app/AppState.h"
#include "app/DisplaySwitching.h"
#include "app/KeyMapping.h"
#include "app/KeySeek.h"
#include "app/PlayerVolume.h"
#include "app/PlayerWindow.h"
#include "app/Timers.h"

namespace mivo {

namespace {

bool IsVolumeUpKey(uint32_t key) { return key == kKeyVolumeUp || key == kKeyUp; }
bool IsVolumeDownKey(uint32_t key) { return key == kKeyVolumeDown || key == kKeyDown; }

uint32_t MappedKey(const AppState& app, uint32_t virtualKey) {
  return MapArrowKey(virtualKey, app.screen.displayRotation, app.screen.layoutRotation);
}

bool CanSeekWithKeys(const AppState& app) {
  return app.screen.screen == ScreenState::NowPlaying && app.screen.infoOverlayShown &&
         !AskHook(app.windowHooks.InfoOverlayFading);
}

bool ReleasesAct(const AppState& app) {
  const ScreenState screen = app.screen.screen;
  return !app.window.keyGuard && (screen == ScreenState::NowPlaying || screen == ScreenState::AlbumFlow);
}

// The keys whose release belongs to the playing screens.
void OnPlayingScreenKeyUp(AppState& app, uint32_t key, bool seekFinished) {
  MainWindowHooks& hooks = app.windowHooks;
  switch (key) {
    case kKeyLeft:
      if (!seekFinished) RunHook(hooks.Prev);
      break;
    case kKeyRight:
      if (!seekFinished) RunHook(hooks.LoadNorRMusic);
      break;
    case kKeyAction:
      RunHook(hooks.PauseMusic);
      break;
    case kKeySoft1:
      RunHook(hooks.PrevFolderGroup);
      break;
    case kKeySoft2:
      RunHook(hooks.NextFolderGroup);
      break;
    default:
      break;
  }
}

}  // namespace

void OnKeyDown(AppState& app, uint32_t virtualKey) {
  const uint32_t key = MappedKey(app, virtualKey);
  RestartDisplayOffTimers(app);
  if (IsVolumeUpKey(key)) {
    StepMusicVolume(app, kVolumeKeyUpStep);
  } else if (IsVolumeDownKey(key)) {
    StepMusicVolume(app, kVolumeKeyDownStep);
  } else if (key == kKeyEnd || key == kKeyHome || key == kKeyHome2) {
    MinimizePlayer(app);
  } else if (key == kKeyTalk) {
    app.screen.pressed = false;
    app.device.Windows().SetTimer(app.process.mainWindow, kTimerClose, 0);
  } else if ((key == kKeyLeft || key == kKeyRight) && CanSeekWithKeys(app)) {
    SeekKeyPressed(app, key == kKeyRight);
  }
}

void OnKeyUp(AppState& app, uint32_t virtualKey) {
  const uint32_t key = MappedKey(app, virtualKey);
  // A seek under way ends with whichever key is released, so it cannot be left hanging.
  const bool seekFinished = FinishKeySeek(app);
  if (key == kKeyDisplayToggle) {
    ToggleDisplayByKey(app);
    return;
  }
  if (!app.window.displayOff.load()) app.window.keyDisplayOff = false;
  if (IsVolumeUpKey(key) || IsVolumeDownKey(key)) {
    SaveMusicVolume(app);
  } else if (ReleasesAct(app)) {
    OnPlayingScreenKeyUp(app, key, seekFinished);
  }
}

}  // namespace mivo
