#include "device/PlayerVolume.h"

#include <algorithm>

namespace mivo {

void SetMusicVolume(Settings& settings, DeviceHost& host, int volume) {
  const auto limited = static_cast<uint32_t>(std::clamp(volume, 0, kMaxMusicVolume));
  settings.MusicVolume = std::min<uint32_t>(host.SetPlayerVolume(limited), kMaxMusicVolume);
}

void StepMusicVolume(Settings& settings, DeviceHost& host, int step) {
  // From the stream's volume, not the one last set: a change made in the desktop's mixer stands.
  SetMusicVolume(settings, host, static_cast<int>(std::min<uint32_t>(host.PlayerVolume(), kMaxMusicVolume)) + step);
}

void SaveMusicVolume(const Settings& settings, platform::Registry& registry) {
  WriteSettingDword(registry, u"MusicVolume", settings.MusicVolume);
}

}  // namespace mivo
