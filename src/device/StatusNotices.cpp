/*
 * Turns each status notice into state changes. The parameter gives the signal bars and network
 * type, and one of its bits, or its being nonzero, gives the Bluetooth, Wi-Fi and data icons.
 * Operator and ringer notices make the host read those again. Both headset notices and Bluetooth
 * audio share slot 3, so the latest notice decides that icon.
 */
#include "device/StatusNotices.h"

#include <algorithm>

#include "platform/DebugLog.h"

namespace mivo {

namespace {

constexpr uint8_t kMaxSignalBars = 5;
constexpr int kNetworkTypeBits = 7;

// The icon code when shown, else 0, the slot's "not shown" value.
void SetIcon(StatusState& status, StatusSlot slot, bool shown, uint8_t icon) {
  status.StatusIcons[slot] = shown ? icon : 0;
}

// A headset or Bluetooth audio device went away: music that was playing through it stops, and
// nothing starts it again when the device comes back.
void HeadsetGone(StatusState& status, const Settings& settings, DeviceHost& host) {
  uint8_t& headset = status.StatusIcons[kHeadsetSlot];
  // Pauses only when an icon was there, so a repeated "gone" notice does nothing; the slot is
  // cleared in every case.
  if (headset != 0 && settings.PauseOnDisconnect != 0 && !host.MusicPaused()) host.PauseMusic();
  headset = 0;
}

void OnBluetoothAudio(StatusState& status, const Settings& settings, DeviceHost& host, uintptr_t profiles) {
  if (profiles == 0) {
    HeadsetGone(status, settings, host);
  } else if ((profiles & 0x10) != 0) {
    status.StatusIcons[kHeadsetSlot] = kIconBluetoothAudio;
  } else if ((profiles & 0x04) != 0) {
    status.StatusIcons[kHeadsetSlot] = kIconBluetoothHandsFree;
  }
}

void OnHeadsetIcon(StatusState& status, const Settings& settings, DeviceHost& host, uintptr_t present,
                   uint8_t icon) {
  if (present != 0) {
    status.StatusIcons[kHeadsetSlot] = icon;
  } else {
    HeadsetGone(status, settings, host);
  }
}

}  // namespace

uint8_t SignalBarsOf(uintptr_t rawSignal) {
  // Rounds to the nearest 20: raw 54 gives 59 / 20 = 2 bars, raw 95 gives 5, raw 115 gives 6,
  // which the min cuts to 5.
  const auto bars = static_cast<uint8_t>(((rawSignal + 5) & 0xFF) / 20);
  return std::min(bars, kMaxSignalBars);
}

uint8_t NetworkTypeOf(uintptr_t cellularSystem) {
  // Scans from bit 6 down, so 0x12 gives 5 (bit 4), while 0x80 gives 0 because higher bits are
  // never looked at.
  for (int bit = kNetworkTypeBits - 1; bit >= 0; --bit)
    if ((cellularSystem >> bit) & 1) return static_cast<uint8_t>(bit + 1);
  return 0;
}

void OnStatusNotice(StatusState& status, const Settings& settings, DeviceHost& host, uint32_t message,
                    uintptr_t wParam) {
  switch (message) {
    case kNoticeSignalStrength:
      status.signalBars = SignalBarsOf(wParam);
      DebugLine(u"Phone Signal: %d(%d)", status.signalBars, wParam);
      break;
    case kNoticeOperator:
      host.ReadOperator();
      break;
    case kNoticeRingerProfile:
      host.ReadRingerProfile();
      break;
    case kNoticeBluetooth:
      SetIcon(status, kBluetoothSlot, (wParam & 0x01) != 0, kIconBluetooth);
      break;
    case kNoticeWifi:
      SetIcon(status, kWifiSlot, (wParam & 0x02) != 0, kIconWifi);
      break;
    case kNoticeAudioDevice:
      OnHeadsetIcon(status, settings, host, wParam, kIconBluetoothAudio);
      break;
    case kNoticeDataConnections:
      // Any nonzero count shows the data icon; the operator is then read again, as after a
      // cellular-system notice.
      SetIcon(status, kDataSlot, wParam != 0, kIconDataConnection);
      host.ReadOperator();
      break;
    case kNoticeBluetoothAudio:
      OnBluetoothAudio(status, settings, host, wParam);
      break;
    case kNoticeCellularSystem:
      status.networkType = NetworkTypeOf(wParam);
      host.ReadOperator();
      break;
    case kNoticeHeadset:
      OnHeadsetIcon(status, settings, host, wParam, kIconWiredHeadset);
      break;
    default:
      break;
  }
}

}  // namespace mivo
