// The battery in the status bar: the battery update that the start-up and the power watch thread
// call with the system's values, and the power watch's following of the power supply.
//
// What others read (all in StatusState, atomics, written by the update only):
//   batteryPercent  the system's percentage as given (above 100 no gauge is drawn);
//   externalPower   0 on battery, 1 on external power and charging, 2 on external power at 100 %
//                   (any other byte of the system is kept as it came);
//   batteryColour   the gauge's colour (0xRRGGBB); batteryBlink the gauge's animation value;
//   batteryUpdates  counts the updates.
#pragma once

#include <cstdint>
#include <functional>

#include "device/StatusState.h"
#include "platform/PowerSupply.h"
#include "platform/Threads.h"

namespace mivo {

// Stores the percentage and the external-power flag and sets the gauge's colour and animation;
// logs "Battery:%d %d". Any thread.
void OnBatteryUpdate(StatusState& status, uint8_t percent, uint8_t externalPower);
// The battery at start-up: the supply's values with the percentage capped at 100 (an unknown
// percentage stays unknown and draws no gauge).
void ReadBatteryAtStart(StatusState& status, platform::PowerSupply& supply);
// The power watch thread's following of the supply until `stop` is signalled: each power
// transition goes to `onTransition` (when given) and each change is a battery update.
void FollowPowerSupply(StatusState& status, platform::PowerSupply& supply, platform::Event& stop,
                       const std::function<void(uint32_t flags)>& onTransition = {});

}  // namespace mivo
