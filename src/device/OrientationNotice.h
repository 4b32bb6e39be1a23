// The accelerometer's orientation notices. They are debounced by a 500 ms timer, so a device that
// is still moving settles before the screen turns, and only the last position counts.
#pragma once

#include <cstdint>

#include "device/PowerState.h"
#include "device/SensorState.h"
#include "platform/Registry.h"
#include "platform/WindowSystem.h"

namespace mivo {

inline constexpr uint32_t kNoticeOrientation = 0x803C;
inline constexpr uint32_t kRotationSettleMs = 500;

// 0x803C: the accelerometer's new orientation value. While the display is on and the main window
// is in front, timer 1045 applies it once the device has settled. A notice of 0 forgets the
// orientation only when the value is gone (the registry tells a removed value as 0); while the
// value reads 0 it is sideways position 0 like any other position.
void OnOrientationNotice(SensorState& sensors, const PowerState& power, platform::WindowSystem& windows,
                         platform::Registry& registry, platform::WindowHandle mainWindow, uintptr_t value);

}  // namespace mivo
