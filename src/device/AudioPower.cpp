/*
 * Holds at most one full-power requirement on the audio device: PowerUpAudio takes one only when
 * none is held and the device answered, and ReleaseAudio gives back whatever is held.
 */
#include "device/AudioPower.h"

#include "platform/DebugLog.h"

namespace mivo {

void PowerUpAudio(PowerState& power, platform::PowerControl& control) {
  power.audioPowered.store(true);
  if (power.audioRequirement != 0) return;
  const std::optional<uint32_t> state = control.AudioDevicePowerState();
  DebugLine(u"PowerUp WAV %d (%d)", state.value_or(0), state ? 1 : 0);
  // audioPowered is already true even when the device did not answer and nothing is held.
  if (state) power.audioRequirement = control.RequireAudioPower();
}

uintptr_t ReleaseAudio(PowerState& power, platform::PowerControl& control) {
  power.audioPowered.store(false);
  const uintptr_t held = power.audioRequirement;
  DebugLine(u"Restore WAV %d", held);
  if (held != 0) control.ReleaseAudioPower(held);
  power.audioRequirement = 0;
  return held;
}

}  // namespace mivo
