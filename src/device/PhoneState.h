// Call tracking: the telephony lines the program holds open and what its calls are doing. All of it
// but `wasPlaying` is cleared when telephony shuts down.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Telephony.h"

namespace mivo {

struct PhoneState {
  platform::LineAppHandle lineApp = 0;
  uint32_t deviceCount = 0;
  // One handle per line device; 0 where the line could not be opened.
  std::vector<platform::LineHandle> lines;

  bool callActive = false;  // at least one voice call is connected
  bool ringing = false;     // an offered call rings
  bool dialling = false;    // a voice call is being dialled
  platform::CallHandle firstCall = 0;   // the connected voice calls (0: none)
  platform::CallHandle secondCall = 0;
  // A call paused the music: its end may play it again. Cleared by a call that came while paused.
  bool wasPlaying = false;
};

}  // namespace mivo
