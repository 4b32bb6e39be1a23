/*
 * Turns the main window's key-down and key-up messages into player actions, after mapping each key
 * through the display and layout rotation. A press restarts the display-off timers and then acts
 * at once: media keys are reposted as commands, and other keys change the volume, minimise, go
 * back, quit or take a seek step. A release first ends any seek under way, then saves the volume
 * or acts on the playing screens. The press and release paths share the seek state in `KeySeek`,
 * so a Left or Right release that ends a seek does not also change the song.
 */
#include "app/HardwareKeys.h"

#include "app/AppState.h"
#include "app/ShellHost.h"
#include "device/DisplaySwitching.h"
#include "common/KeyMapping.h"
#include "app/KeySeek.h"
#include "device/PlayerVolume.h"
#include "app/PlayerWindow.h"
#include "app/Timers.h"
#include "playback/TransportCommands.h"

namespace mivo {

namespace {

// These are tested on the mapped key, so which physical arrow changes the volume follows the
// rotation.
bool IsVolumeUpKey(uint32_t key) { return key == kKeyVolumeUp || key == kKeyUp; }
bool IsVolumeDownKey(uint32_t key) { return key == kKeyVolumeDown || key == kKeyDown; }

uint32_t MappedKey(const AppState& app, uint32_t virtualKey) {
  return MapArrowKey(virtualKey, app.screen.displayRotation, app.screen.layoutRotation);
}

bool CanSeekWithKeys(const AppState& app, const ShellHost& host) {
  return app.screen.screen == ScreenState::NowPlaying && app.screen.infoOverlayShown &&
         !host.InfoOverlayFading();
}

// The key guard set on focus blocks every release action here, so the key that brought the program
// to the front does not also act in it.
bool ReleasesAct(const AppState& app) {
  const ScreenState screen = app.screen.screen;
  return !app.window.keyGuard && (screen == ScreenState::NowPlaying || screen == ScreenState::AlbumFlow);
}

// The keys whose release belongs to the playing screens.
void OnPlayingScreenKeyUp(ShellHost& host, uint32_t key, bool seekFinished) {
  switch (key) {
    case kKeyLeft:
      // When this release ended a seek, the press was a seek rather than a song change, so no skip
      // happens.
      if (!seekFinished) host.Prev();
      break;
    case kKeyRight:
      if (!seekFinished) host.LoadNorRMusic();
      break;
    case kKeyAction:
      host.PauseMusic();
      break;
    case kKeySoft1:
      host.PrevFolderGroup();
      break;
    case kKeySoft2:
      host.NextFolderGroup();
      break;
    default:
      break;
  }
}

}  // namespace

void OnKeyDown(AppState& app, ShellHost& host, uint32_t virtualKey) {
  const uint32_t key = MappedKey(app, virtualKey);
  // A desktop keyboard's media keys take the remote controls' path, which leaves a dark display dark.
  const std::optional<uint32_t> command = MediaKeyCommand(key);
  // The display-toggle key and media keys do not wake the display; every key still restarts the
  // display-off timers.
  if (key != kKeyDisplayToggle && !command) WakeOnInput(app.power, host);
  RestartDisplayOffTimers(app);
  if (command) {
    app.device.Windows().PostMessage(app.process.mainWindow, platform::WM_COMMAND, *command, 0);
  } else if (IsVolumeUpKey(key)) {
    StepMusicVolume(app.settings, host, kVolumeKeyUpStep);
  } else if (IsVolumeDownKey(key)) {
    StepMusicVolume(app.settings, host, kVolumeKeyDownStep);
  } else if (key == kKeyEnd || key == kKeyHome || key == kKeyHome2) {
    MinimizePlayer(app);
  } else if (key == kKeyEscape) {
    host.GoBack();
  } else if (key == kKeyTalk) {
    host.QuitProgram();
  } else if ((key == kKeyLeft || key == kKeyRight) && CanSeekWithKeys(app, host)) {
    // Left and Right seek only while the information overlay is fully shown; otherwise the press
    // does nothing, and only the release acts.
    SeekKeyPressed(app, host, key == kKeyRight);
  }
}

void OnKeyUp(AppState& app, ShellHost& host, uint32_t virtualKey) {
  const uint32_t key = MappedKey(app, virtualKey);
  // A seek under way ends with whichever key is released, so it cannot be left hanging.
  const bool seekFinished = FinishKeySeek(app, host);
  if (key == kKeyDisplayToggle) {
    ToggleDisplayByKey(app.power, host);
    return;
  }
  // Any release other than the display toggle clears the flag, but only while the display is on.
  if (!app.power.displayOff.load()) app.power.keyDisplayOff = false;
  if (IsVolumeUpKey(key) || IsVolumeDownKey(key)) {
    // The volume is written only on release, so auto-repeated presses change it without a write
    // for each step.
    SaveMusicVolume(app.settings, app.device.Reg());
  } else if (ReleasesAct(app)) {
    OnPlayingScreenKeyUp(host, key, seekFinished);
  }
}

}  // namespace mivo
