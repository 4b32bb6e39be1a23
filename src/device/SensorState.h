// The accelerometer as the program follows it: its orientation, its service and library, and the
// shake detection's state.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/Registry.h"
#include "platform/Threads.h"

namespace mivo {

inline constexpr uint8_t kOrientationUnknown = 255;

// What the shake detection remembers between polls (the shake thread's own while it runs).
struct ShakeTrack {
  int32_t previousA = 0;  // degrees, -179..180
  int32_t previousB = 0;
  uint32_t hits = 0;
  bool shaken = false;          // a shake was counted already
  uint32_t lastShakeTick = 0;   // when the last shake was counted
};

struct SensorState {
  // The orientation as last applied, and the one timer 1045 will apply.
  uint8_t rememberedOrientation = kOrientationUnknown;
  uint8_t pendingOrientation = kOrientationUnknown;

  bool serviceStarted = false;  // the service ran and its orientation value is followed
  bool libraryLoaded = false;   // the sensor library and both sensors are open
  uintptr_t tiltSensor = 0;
  uintptr_t lightSensor = 0;
  platform::RegistryNotification orientationNotice;

  ShakeTrack shake;
  // Pulsed by timer 1047 to start the polling (auto reset).
  std::unique_ptr<platform::Event> shakeStart;
  // Shakes recognised (light enough) since start-up, and polls ended.
  std::atomic<uint32_t> shakes{0};
  std::atomic<uint32_t> polls{0};
};

}  // namespace mivo
