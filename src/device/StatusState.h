// The system state behind the status bar, as far as start-up decisions need it.
#pragma once

#include <array>
#include <cstdint>

namespace mivo {

// Slots of StatusIcons; 0 in a slot means "not shown".
enum StatusSlot : uint8_t { kRingerSlot = 0, kBluetoothSlot = 1, kWifiSlot = 2, kHeadsetSlot = 3, kDataSlot = 4 };

struct StatusState {
  std::array<uint8_t, 5> StatusIcons{};
  uint8_t signalBars = 0;    // 0..5
  uint8_t networkType = 0;   // 0..7: the highest bit of the cellular system in use
  uint8_t externalPower = 0;  // 0 on battery, 1 on external power and charging, 2 on external power and full

  bool BluetoothOn() const { return StatusIcons[kBluetoothSlot] != 0; }
  bool HeadsetConnected() const { return StatusIcons[kHeadsetSlot] != 0; }
};

}  // namespace mivo
