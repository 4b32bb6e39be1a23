// The status icons, the network type and the signal read from the phone's and the hardware's
// state values, at start-up and when a notice asks for one of them again. A value that cannot be
// read counts as 0.
#pragma once

#include "device/StatusState.h"
#include "platform/SystemState.h"

namespace mivo {

// The ringer profile, Bluetooth, Wi-Fi, the headset (or Bluetooth audio), the data connections and
// the cellular system.
void ReadSystemStatus(StatusState& status, platform::SystemState& state);
// The ringer profile's Mode into its slot: 0 → 2, 1 → 3, any other → 1.
void ReadRingerProfile(StatusState& status, platform::SystemState& state);
// The raw signal strength into bars; logs "Phone Signal: %d(%d)".
void ReadSignalStrength(StatusState& status, platform::SystemState& state);

}  // namespace mivo
