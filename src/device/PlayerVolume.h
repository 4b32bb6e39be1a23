// The player's volume as the user changes it with keys and remote controls. `MusicVolume` always
// holds what the player reads back; the settings are written only when asked, so holding a volume
// key does not write the registry on every repeat.
#pragma once

#include <cstdint>

#include "common/Settings.h"
#include "device/DeviceHost.h"
#include "platform/Registry.h"

namespace mivo {

inline constexpr int kMaxMusicVolume = 100;

// Sets the player's volume to `volume` limited to 0..100 and keeps what the player reads back.
void SetMusicVolume(Settings& settings, DeviceHost& host, int volume);
// The player's volume now moved by `step`, limited to 0..100.
void StepMusicVolume(Settings& settings, DeviceHost& host, int step);
// Writes `MusicVolume` to the settings.
void SaveMusicVolume(const Settings& settings, platform::Registry& registry);

}  // namespace mivo
