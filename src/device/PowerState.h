// The display panel's power as the program switched it, and the power values the shell's timers use.
#pragma once

#include <atomic>
#include <cstdint>

namespace mivo {

struct PowerState {
  // The display driver can switch the panel (asked once at start-up).
  bool displayPowerSupported = false;
  // The audio device's power requirement held while music plays; 0 when none.
  uintptr_t audioRequirement = 0;
  // Music plays (the audio device is powered): read by the shake thread.
  std::atomic<bool> audioPowered{false};

  // Period of the idle-reset timer (the suspend time-out minus 500 ms); 998500 ms when the device
  // has no suspend time-out.
  uint32_t idleResetPeriodMs = 998500;

  // Written by the power watch thread as well as the main thread, hence atomic.
  std::atomic<bool> displayOff{false};
  std::atomic<uint32_t> displayOnTick{0};  // when the program last switched the display on; 0 never
  // The display was switched off with key 0xC3; the same key switches it on again.
  bool keyDisplayOff = false;

  // The display came on at `now`; 0 stands for "never", so a tick of 0 counts as 1.
  void DisplayCameOn(uint32_t now) {
    displayOff.store(false);
    displayOnTick.store(now == 0 ? 1 : now);
  }
};

}  // namespace mivo
