// The device's wave-output volume and sound type around a run, with `SaveLastSystemVolume` on: what
// the device had at start-up is given back at shutdown, and what it had when music last played is
// kept in the settings (`LastSystemVolume`, `LastSystemVolumeState`) and applied again half a
// second after the next start. The packed volume is the system's own and is kept unchanged.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/Registry.h"
#include "platform/SystemVolume.h"

namespace mivo {

struct SystemVolumeState {
  std::optional<uint32_t> preStartVolume;
  std::optional<uint32_t> preStartSoundType;
  std::optional<uint32_t> playingVolume;
  std::optional<uint32_t> playingSoundType;
};

// `PreVolume`: keeps what the device has now; logs "PreVolume S=%0X P=%0X".
void PreVolume(SystemVolumeState& state, platform::SystemVolume& volume);
// Timer 1049: the sound type and then the volume saved when music last played, where saved; logs
// "LastVolumeState %0X" and "LastVolume %0X".
void ApplyLastSystemVolume(platform::SystemVolume& volume, platform::Registry& registry);
// At each song start: what the device has while music plays.
void RecordPlayingVolume(SystemVolumeState& state, platform::SystemVolume& volume);
// Shutdown: logs "LastSystemVolume %0X(%0X) P=%0X" (now, playing, pre-start), saves the playing
// values (when music played in this run) and gives the device its pre-start values back.
void SaveAndGiveBackVolume(const SystemVolumeState& state, platform::SystemVolume& volume,
                           platform::Registry& registry);

}  // namespace mivo
