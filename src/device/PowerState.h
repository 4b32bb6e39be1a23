// Power values that the shell's timers use.
#pragma once

#include <cstdint>

namespace mivo {

struct PowerState {
  // Period of the idle-reset timer (the suspend time-out minus 500 ms); 998500 ms when the device
  // has no suspend time-out.
  uint32_t idleResetPeriodMs = 998500;
};

}  // namespace mivo
