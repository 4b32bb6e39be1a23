// The audio output device's power while music plays: a full-power requirement taken at every start
// of playback and released at every pause and at shutdown (on this machine it is what keeps the
// system from suspending under the music).
#pragma once

#include <cstdint>

#include "device/PowerState.h"
#include "platform/PowerControl.h"

namespace mivo {

// Asks the device's power state ("PowerUp WAV %d (%d)": state, 1 when it answered) and, when it
// answered, holds a full-power requirement. Nothing happens while one is held.
void PowerUpAudio(PowerState& power, platform::PowerControl& control);
// Logs "Restore WAV %d" with the requirement held (0: none) and releases it; returns it.
uintptr_t ReleaseAudio(PowerState& power, platform::PowerControl& control);

}  // namespace mivo
