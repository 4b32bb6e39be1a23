// What the main window procedure remembers between messages: the key flags, the seek of the Left
// and Right keys, the display power as the program switched it, and the orientation and rotation
// waiting for their debounce timers.
#pragma once

#include <atomic>
#include <cstdint>

namespace mivo {

inline constexpr uint8_t kOrientationUnknown = 255;

struct MainWindowState {
  // Set by a focus message whose first parameter is 1, cleared by timer 1043: while set, key
  // releases are ignored, so the key that brought the program back does not act in it.
  bool keyGuard = false;
  // The display was switched off with key 0xC3; the same key switches it on again.
  bool keyDisplayOff = false;

  // Left and Right presses while seeking, the position at the first of them, and where the seek
  // will go when the key is released.
  uint32_t seekCount = 0;
  uint32_t seekBase = 0;
  uint32_t seekTarget = 0;
  bool seekPending = false;

  // Written by the power watch thread as well as the main thread, hence atomic.
  std::atomic<bool> displayOff{false};
  std::atomic<uint32_t> displayOnTick{0};  // when the program last switched the display on; 0 never

  // The accelerometer's orientation as last applied, and the one timer 1045 will apply.
  uint8_t rememberedOrientation = kOrientationUnknown;
  uint8_t pendingOrientation = kOrientationUnknown;
  // The system's display rotation, held back while the output keeps the display upright.
  uint8_t pendingDisplayRotation = 0;

  // Expiries of timer 1040 so far: its first opens the album flow, its second finishes it.
  uint8_t albumFlowOpenSteps = 0;
};

}  // namespace mivo
