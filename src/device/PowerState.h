// The display panel's power as the program switched it, and the power values the shell's timers use.
#pragma once

#include <atomic>
#include <cstdint>

namespace mivo {

struct PowerState {
  // Period of the idle-reset timer (the suspend time-out minus 500 ms); 998500 ms when the device
  // has no suspend time-out.
  uint32_t idleResetPeriodMs = 998500;

  // Written by the power watch thread as well as the main thread, hence atomic.
  std::atomic<bool> displayOff{false};
  std::atomic<uint32_t> displayOnTick{0};  // when the program last switched the display on; 0 never
  // The display was switched off with key 0xC3; the same key switches it on again.
  bool keyDisplayOff = false;
};

}  // namespace mivo
