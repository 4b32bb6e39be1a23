/*
 * Keeps the music-volume setting within 0 and the maximum, storing what the player reports back
 * when the volume hook is set.
 */
#include "app/PlayerVolume.h"

#include <algorithm>

#include "app/AppState.h"

namespace mivo {

void SetMusicVolume(AppState& app, int volume) {
  auto limited = static_cast<uint32_t>(std::clamp(volume, 0, kMaxMusicVolume));
  const auto& apply = app.windowHooks.SetPlayerVolume;
  app.settings.MusicVolume = apply ? std::min<uint32_t>(apply(limited), kMaxMusicVolume) : limited;
}

void StepMusicVolume(AppState& app, int step) {
  // A stored value above the maximum is lowered to it before the step is added.
  SetMusicVolume(app, static_cast<int>(std::min<uint32_t>(app.settings.MusicVolume, kMaxMusicVolume)) + step);
}

void SaveMusicVolume(AppState& app) { WriteSettingDword(app.device.Reg(), u"MusicVolume", app.settings.MusicVolume); }

}  // namespace mivo
