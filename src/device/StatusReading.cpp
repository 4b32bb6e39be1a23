/*
 * Reads the status values from the system state store, with a missing value counting as 0, and
 * writes the icon slots, the network type and the signal bars straight into StatusState.
 * ReadSystemStatus fills everything but the signal, and it reads the Bluetooth value once for both
 * the Bluetooth slot and the headset choice.
 */
#include "device/StatusReading.h"

#include "device/StatusNotices.h"
#include "platform/DebugLog.h"

namespace mivo {

namespace {

using platform::RegistryRoot;

// The WIDCOMM stack's audio profiles that make a headset.
constexpr uint32_t kWidcommHeadsetProfiles = 9;

// Every value read through here sits under the local-machine root; nullopt becomes 0.
uint32_t Number(platform::SystemState& state, std::u16string_view key, std::u16string_view name) {
  return state.ReadNumber(RegistryRoot::LocalMachine, key, name).value_or(0);
}

// The WIDCOMM stack's active profiles decide when it is there; otherwise Bluetooth audio by its
// bits (bit 2 wins over bit 4), else the wired headset.
uint8_t HeadsetIcon(platform::SystemState& state, uint32_t bluetooth) {
  // When the WIDCOMM key exists, the Bluetooth bits are never looked at: mask 0x08 shows the
  // wired-headset icon, and mask 0x06 shows none.
  if (state.KeyExists(RegistryRoot::LocalMachine, platform::kWidcommPowerKey)) {
    const uint32_t profiles = Number(state, platform::kWidcommPowerKey, u"ActiveProfileMask");
    return (profiles & kWidcommHeadsetProfiles) != 0 ? kIconWiredHeadset : 0;
  }
  // Hands-free is tested before audio, so a value with both bits shows the hands-free icon.
  if ((bluetooth & platform::kBluetoothHandsFree) != 0) return kIconBluetoothHandsFree;
  if ((bluetooth & platform::kBluetoothAudio) != 0) return kIconBluetoothAudio;
  return Number(state, platform::kHardwareStateKey, platform::kHeadsetValue) != 0 ? kIconWiredHeadset : 0;
}

}  // namespace

void ReadRingerProfile(StatusState& status, platform::SystemState& state) {
  const uint32_t mode = state.ReadNumber(RegistryRoot::CurrentUser, platform::kRingerKey, u"Mode").value_or(0);
  // A missing Mode reads as 0 and so shows kIconRingerMode0.
  status.StatusIcons[kRingerSlot] = mode == 0 ? kIconRingerMode0 : mode == 1 ? kIconRingerMode1 : kIconRingerOther;
}

void ReadSystemStatus(StatusState& status, platform::SystemState& state) {
  ReadRingerProfile(status, state);
  const uint32_t bluetooth = Number(state, platform::kHardwareStateKey, platform::kBluetoothValue);
  const uint32_t wifi = Number(state, platform::kHardwareStateKey, platform::kWifiValue);
  status.StatusIcons[kBluetoothSlot] = (bluetooth & platform::kBluetoothRadioOn) != 0 ? kIconBluetooth : 0;
  status.StatusIcons[kWifiSlot] = (wifi & platform::kWifiConnected) != 0 ? kIconWifi : 0;
  status.StatusIcons[kHeadsetSlot] = HeadsetIcon(state, bluetooth);
  const uint32_t connections = Number(state, platform::kConnectionsStateKey, platform::kConnectionCount);
  status.StatusIcons[kDataSlot] = connections != 0 ? kIconDataConnection : 0;
  // Uses the same bit scan as the notice path, so start-up and later notices agree on the type.
  status.networkType = NetworkTypeOf(Number(state, platform::kPhoneStateKey, platform::kCellularSystem));
}

void ReadSignalStrength(StatusState& status, platform::SystemState& state) {
  const uint32_t raw = Number(state, platform::kPhoneStateKey, platform::kSignalStrengthRaw);
  status.signalBars = SignalBarsOf(raw);
  DebugLine(u"Phone Signal: %d(%d)", status.signalBars, raw);
}

}  // namespace mivo
