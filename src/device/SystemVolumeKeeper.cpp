#include "device/SystemVolumeKeeper.h"

#include "common/Settings.h"
#include "platform/DebugLog.h"

namespace mivo {

namespace {

constexpr std::u16string_view kLastVolume = u"LastSystemVolume";
constexpr std::u16string_view kLastVolumeState = u"LastSystemVolumeState";

std::optional<uint32_t> ReadSetting(platform::Registry& registry, std::u16string_view name) {
  platform::RegistryKey key = registry.OpenKey(platform::RegistryRoot::CurrentUser, kSettingsKey);
  uint32_t value = 0;
  if (!key || key.ReadDword(name, value) != platform::ERROR_SUCCESS) return std::nullopt;
  return value;
}

}  // namespace

void PreVolume(SystemVolumeState& state, platform::SystemVolume& volume) {
  state.preStartSoundType = volume.SoundType();
  state.preStartVolume = volume.WaveVolume();
  // Logged whenever the log is open: the settings that turn the debug lines on are still loading.
  LogLine(u"PreVolume S=%0X P=%0X", state.preStartSoundType.value_or(0), state.preStartVolume.value_or(0));
}

void ApplyLastSystemVolume(platform::SystemVolume& volume, platform::Registry& registry) {
  const std::optional<uint32_t> soundType = ReadSetting(registry, kLastVolumeState);
  if (!soundType) return;
  DebugLine(u"LastVolumeState %0X", *soundType);
  volume.SetSoundType(*soundType);
  const std::optional<uint32_t> wave = ReadSetting(registry, kLastVolume);
  if (wave) volume.SetWaveVolume(*wave);
  DebugLine(u"LastVolume %0X", wave.value_or(0));
}

void RecordPlayingVolume(SystemVolumeState& state, platform::SystemVolume& volume) {
  state.playingVolume = volume.WaveVolume();
  state.playingSoundType = volume.SoundType();
}

void SaveAndGiveBackVolume(const SystemVolumeState& state, platform::SystemVolume& volume,
                           platform::Registry& registry) {
  const std::optional<uint32_t> now = volume.WaveVolume();
  DebugLine(u"LastSystemVolume %0X(%0X) P=%0X", now.value_or(0), state.playingVolume.value_or(0),
            state.preStartVolume.value_or(0));
  // A run without music leaves what the last run with music saved; a value the device could not
  // tell is neither saved nor given back.
  if (state.playingVolume) WriteSettingDword(registry, kLastVolume, *state.playingVolume);
  if (state.playingSoundType) WriteSettingDword(registry, kLastVolumeState, *state.playingSoundType);
  if (state.preStartVolume) volume.SetWaveVolume(*state.preStartVolume);
  if (state.preStartSoundType) volume.SetSoundType(*state.preStartSoundType);
}

}  // namespace mivo
