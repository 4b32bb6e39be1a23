// What the main window procedure remembers between messages: the key guard, the seek of the Left
// and Right keys, and the display rotation waiting for its debounce timer.
#pragma once

#include <cstdint>

namespace mivo {

struct MainWindowState {
  // Set by a focus message whose first parameter is 1, cleared by timer 1043: while set, key
  // releases are ignored, so the key that brought the program back does not act in it.
  bool keyGuard = false;

  // Left and Right presses while seeking, the position at the first of them, and where the seek
  // will go when the key is released.
  uint32_t seekCount = 0;
  uint32_t seekBase = 0;
  uint32_t seekTarget = 0;
  bool seekPending = false;

  // The system's display rotation, held back while the output keeps the display upright.
  uint8_t pendingDisplayRotation = 0;

  // Expiries of timer 1040 so far: its first opens the album flow, its second finishes it.
  uint8_t albumFlowOpenSteps = 0;
};

}  // namespace mivo
