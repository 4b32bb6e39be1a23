#include "playback/TransportCommands.h"

#include "common/TimerIds.h"
#include "platform/KeyCodes.h"

namespace mivo {

namespace {

void StockPlayerCheck(platform::WindowSystem& windows, platform::WindowHandle mainWindow) {
  windows.SetTimer(mainWindow, kTimerHideStockPlayer, kStockPlayerCheckMs);
}

// 101 to 105: buttons that may have lit the display up; it goes dark again before they act.
// Returns whether the stock player is to be checked afterwards.
bool OnWakingCommand(uint32_t id, RemoteControlHost& host) {
  host.RemoteWakeCheck();
  switch (id) {
    case kCommandPlayPause:
      host.PauseMusic();
      return true;
    case kCommandNext:
      host.LoadNorRMusic();
      return true;
    case kCommandPrevious:
      host.Prev();
      return true;
    case kCommandNextWhilePlaying:
      if (!host.MusicPaused()) host.LoadNorRMusic();
      return false;
    default:  // kCommandRandom
      host.LoadRandomMusic();
      return false;
  }
}

// The plug-ins' and the maker's window's commands. Returns whether the stock player is to be
// checked afterwards; empty for an identifier that is no command.
std::optional<bool> OnPluginCommand(uint32_t id, intptr_t lParam, RemoteControlHost& host) {
  switch (id) {
    case kCommandPluginPlayPause:
    case kCommandRemotePlayPause:
      host.PauseMusic();
      return true;
    case kCommandPluginNext:
    case kCommandRemoteNext:
      host.LoadNorRMusic();
      return true;
    case kCommandPluginPrevious:
    case kCommandRemotePrevious:
      host.Prev();
      return true;
    case kCommandPluginSetVolume:
      host.SetMusicVolumeTo(static_cast<int>(lParam & 0xFF));
      return false;
    case kCommandPluginSaveVolume:
      host.WriteMusicVolume();
      return false;
    case kCommandPluginSeek:
      host.SeekTo(static_cast<uint32_t>(lParam < 0 ? 0 : lParam));
      return false;
    case kCommandPluginRaise:
      host.BringPlayerToFront();
      return false;
    case kCommandShuffleNext:
      host.SwitchSongShuffleOn();
      host.LoadNorRMusic();
      return false;
    case kCommandRemoteVolumeUp:
    case kCommandRemoteVolumeDown:
      host.StepMusicVolumeBy(id == kCommandRemoteVolumeUp ? kRemoteVolumeStep : -kRemoteVolumeStep);
      host.WriteMusicVolume();
      return true;
    default:
      return std::nullopt;
  }
}

}  // namespace

bool OnTransportCommand(uint32_t id, intptr_t lParam, RemoteControlHost& host, platform::WindowSystem& windows,
                        platform::WindowHandle mainWindow) {
  std::optional<bool> check;
  if (id >= kCommandPlayPause && id <= kCommandRandom) {
    check = OnWakingCommand(id, host);
  } else {
    check = OnPluginCommand(id, lParam, host);
  }
  if (!check) return false;
  if (*check) StockPlayerCheck(windows, mainWindow);
  return true;
}

std::optional<uint32_t> MediaKeyCommand(uint32_t virtualKey) {
  switch (virtualKey) {
    case kKeyMediaPlayPause:
    case kKeyMediaStop:  // the remote path's stop is play/pause too
      return kCommandPlayPause;
    case kKeyMediaNext:
      return kCommandNext;
    case kKeyMediaPrevious:
      return kCommandPrevious;
    case kKeyDesktopVolumeUp:
      return kCommandRemoteVolumeUp;
    case kKeyDesktopVolumeDown:
      return kCommandRemoteVolumeDown;
    default:
      return std::nullopt;
  }
}

}  // namespace mivo
