/*
 * Turns system status notices into the status bar's state: signal bars, network type and the icon
 * codes in StatusIcons. OnStatusNotice switches on the notice and reads its wParam; some notices
 * set a slot, while others only run a window hook that re-reads operator or ringer data. The wired
 * headset, audio device and Bluetooth audio notices all share one headset slot, so the latest of
 * them decides its icon.
 */
#include "app/StatusNotices.h"

#include <algorithm>

#include "app/AppState.h"
#include "app/DebugLog.h"

namespace mivo {

namespace {

constexpr uint8_t kMaxSignalBars = 5;
constexpr int kNetworkTypeBits = 7;

// Status icon codes.
constexpr uint8_t kIconBluetooth = 4;
constexpr uint8_t kIconWifi = 5;
constexpr uint8_t kIconWiredHeadset = 6;
constexpr uint8_t kIconDataConnection = 7;
constexpr uint8_t kIconBluetoothAudio = 8;
constexpr uint8_t kIconBluetoothHandsFree = 9;

void SetIcon(AppState& app, StatusSlot slot, bool shown, uint8_t icon) {
  app.status.StatusIcons[slot] = shown ? icon : 0;
}

// A headset or Bluetooth audio device went away: music that was playing through it stops, and
// nothing starts it again when the device comes back.
void HeadsetGone(AppState& app) {
  // The icon is checked before it is cleared, so a repeated absence notice does not pause twice;
  // music is paused only with PauseOnDisconnect on and while playing.
  uint8_t& headset = app.status.StatusIcons[kHeadsetSlot];
  if (headset != 0 && app.settings.PauseOnDisconnect != 0 && !app.playback.paused)
    RunHook(app.windowHooks.PauseMusic);
  headset = 0;
}

void OnBluetoothAudio(AppState& app, uintptr_t profiles) {
  if (profiles == 0) {
    HeadsetGone(app);
  } else if ((profiles & 0x10) != 0) {
    app.status.StatusIcons[kHeadsetSlot] = kIconBluetoothAudio;
  } else if ((profiles & 0x04) != 0) {
    app.status.StatusIcons[kHeadsetSlot] = kIconBluetoothHandsFree;
  }
}

void OnHeadsetIcon(AppState& app, uintptr_t present, uint8_t icon) {
  if (present != 0) {
    app.status.StatusIcons[kHeadsetSlot] = icon;
  } else {
    HeadsetGone(app);
  }
}

}  // namespace

uint8_t SignalBarsOf(uintptr_t rawSignal) {
  // Example: 57 gives 62/20 = 3 bars, while 250 gives 255/20 = 12, capped to 5.
  const auto bars = static_cast<uint8_t>(((rawSignal + 5) & 0xFF) / 20);
  return std::min(bars, kMaxSignalBars);
}

uint8_t NetworkTypeOf(uintptr_t cellularSystem) {
  // The highest set bit among the low seven decides: 0x06 gives 3, and 0 or only higher bits give
  // 0.
  for (int bit = kNetworkTypeBits - 1; bit >= 0; --bit)
    if ((cellularSystem >> bit) & 1) return static_cast<uint8_t>(bit + 1);
  return 0;
}

void OnStatusNotice(AppState& app, uint32_t message, uintptr_t wParam) {
  MainWindowHooks& hooks = app.windowHooks;
  switch (message) {
    case kNoticeSignalStrength:
      app.status.signalBars = SignalBarsOf(wParam);
      DebugLine(u"Phone Signal: %d(%d)", app.status.signalBars, wParam);
      break;
    case kNoticeOperator:
      RunHook(hooks.ReadOperator);
      break;
    case kNoticeRingerProfile:
      RunHook(hooks.ReadRingerProfile);
      break;
    case kNoticeBluetooth:
      SetIcon(app, kBluetoothSlot, (wParam & 0x01) != 0, kIconBluetooth);
      break;
    case kNoticeWifi:
      SetIcon(app, kWifiSlot, (wParam & 0x02) != 0, kIconWifi);
      break;
    case kNoticeAudioDevice:
      OnHeadsetIcon(app, wParam, kIconBluetoothAudio);
      break;
    case kNoticeDataConnections:
      SetIcon(app, kDataSlot, wParam != 0, kIconDataConnection);
      RunHook(hooks.ReadOperator);
      break;
    case kNoticeBluetoothAudio:
      OnBluetoothAudio(app, wParam);
      break;
    case kNoticeCellularSystem:
      app.status.networkType = NetworkTypeOf(wParam);
      RunHook(hooks.ReadOperator);
      break;
    case kNoticeHeadset:
      OnHeadsetIcon(app, wParam, kIconWiredHeadset);
      break;
    default:
      break;
  }
}

}  // namespace mivo
