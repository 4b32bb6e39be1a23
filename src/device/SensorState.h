// The accelerometer's orientation as the program follows it.
#pragma once

#include <cstdint>

namespace mivo {

inline constexpr uint8_t kOrientationUnknown = 255;

struct SensorState {
  // The orientation as last applied, and the one timer 1045 will apply.
  uint8_t rememberedOrientation = kOrientationUnknown;
  uint8_t pendingOrientation = kOrientationUnknown;
};

}  // namespace mivo
