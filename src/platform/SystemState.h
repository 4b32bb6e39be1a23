// The phone's and the hardware's state as the handheld keeps it: numbers and texts under the state
// keys (System\State\Phone "Signal Strength Raw", System\State\Hardware "Bluetooth", ...), read
// like registry values, and notices posted to a window when they change, each with the new state
// as its first parameter.
//
// On a simulated device the values are its registry's and the notices come from scenarios and
// `--post`. On this machine the values of the system services that run (ModemManager, BlueZ,
// NetworkManager, the sound server or the kernel's headset switch) are live, and their changes
// are posted as notices; every other value is read from the registry.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Message.h"
#include "platform/RegistryTypes.h"

namespace mivo::platform {

// The notices; wParam is the new state.
inline constexpr uint32_t kNoticeSignalStrength = 0x800A;   // raw signal strength 0..100
inline constexpr uint32_t kNoticeOperator = 0x8013;         // the operator changed (read it again)
inline constexpr uint32_t kNoticeRingerProfile = 0x801E;    // the ringer profile changed (read it again)
inline constexpr uint32_t kNoticeBluetooth = 0x801F;        // Bluetooth state bits (bit 0: radio on)
inline constexpr uint32_t kNoticeWifi = 0x8020;             // Wi-Fi state bits (bit 1: connected)
inline constexpr uint32_t kNoticeAudioDevice = 0x8027;      // an audio device is present
inline constexpr uint32_t kNoticeDataConnections = 0x802C;  // number of data connections
inline constexpr uint32_t kNoticeBluetoothAudio = 0x8034;   // Bluetooth audio bits (0x10, 0x04)
inline constexpr uint32_t kNoticeCellularSystem = 0x8042;   // cellular system bits 0..6
inline constexpr uint32_t kNoticeHeadset = 0x804F;          // a wired headset is plugged in

// The keys and values (under HKEY_LOCAL_MACHINE unless said otherwise).
inline constexpr std::u16string_view kPhoneStateKey = u"System\\State\\Phone";
inline constexpr std::u16string_view kHardwareStateKey = u"System\\State\\Hardware";
inline constexpr std::u16string_view kConnectionsStateKey = u"System\\State\\Connections";
inline constexpr std::u16string_view kRingerKey = u"ControlPanel\\Notifications\\ShellOverrides";  // current user
inline constexpr std::u16string_view kWidcommPowerKey = u"SOFTWARE\\WIDCOMM\\BTConfig\\Platform\\PowerMode";
inline constexpr std::u16string_view kSignalStrengthRaw = u"Signal Strength Raw";
inline constexpr std::u16string_view kCellularSystem = u"Cellular System Connected";
inline constexpr std::u16string_view kOperatorName = u"Current Operator Name";
inline constexpr std::u16string_view kPhoneStatus = u"Status";
inline constexpr std::u16string_view kBluetoothValue = u"Bluetooth";
inline constexpr std::u16string_view kWifiValue = u"Wifi";
inline constexpr std::u16string_view kHeadsetValue = u"Headset";
inline constexpr std::u16string_view kConnectionCount = u"Count";

// Bits of the phone's Status: the radio is off (flight mode).
inline constexpr uint32_t kPhoneStatusFlightMode = 0x10;
// Bits of the Bluetooth value.
inline constexpr uint32_t kBluetoothRadioOn = 0x01;
inline constexpr uint32_t kBluetoothHandsFree = 0x04;
inline constexpr uint32_t kBluetoothAudio = 0x10;
// Bits of the Wi-Fi value.
inline constexpr uint32_t kWifiRadioOn = 0x01;
inline constexpr uint32_t kWifiConnected = 0x02;

class SystemState {
 public:
  virtual ~SystemState() = default;

  // A number; nullopt when it cannot be read.
  virtual std::optional<uint32_t> ReadNumber(RegistryRoot root, std::u16string_view key, std::u16string_view name) = 0;
  // A text of at most capacity - 1 characters; nullopt when it cannot be read (or is longer).
  virtual std::optional<std::u16string> ReadText(RegistryRoot root, std::u16string_view key, std::u16string_view name,
                                                 size_t capacity) = 0;
  virtual bool KeyExists(RegistryRoot root, std::u16string_view key) = 0;

  // From now on changes are posted to `window` through `poster` (which must stay alive until
  // StopNotices or the end of this object).
  virtual void StartNotices(MessagePoster& poster, WindowHandle window) = 0;
  virtual void StopNotices() = 0;
};

}  // namespace mivo::platform
