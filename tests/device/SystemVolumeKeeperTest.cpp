// The device's volume and sound type around a run with SaveLastSystemVolume: given back at the end,
// saved as they were while music played, applied again at the next start.
#include <gtest/gtest.h>

#include "common/Settings.h"
#include "device/SystemVolumeKeeper.h"
#include "platform/Diagnostics.h"
#include "platform/SystemVolume.h"
#include "support/TempDir.h"

namespace mivo {
namespace {

// Members are built in declaration order: the registry needs the temporary directory and the quiet
// diagnostics, and the volume store needs the registry.
class VolumeKeeper : public testing::Test {
 protected:
  // Returns nullopt when the settings key or the value cannot be read, so a test can tell a value
  // that was never saved from a saved 0.
  std::optional<uint32_t> Saved(std::u16string_view name) {
    platform::RegistryKey key = registry.OpenKey(platform::RegistryRoot::CurrentUser, kSettingsKey);
    uint32_t value = 0;
    if (!key || key.ReadDword(name, value) != platform::ERROR_SUCCESS) return std::nullopt;
    return value;
  }
  void Set(uint32_t soundType, uint32_t wave) {
    volume.SetSoundType(soundType);
    volume.SetWaveVolume(wave);
  }

  test::TempDir dir;
  platform::Diagnostics quiet{[](std::string_view) {}};
  platform::Registry registry{dir.path(), quiet};
  platform::StoredSystemVolume volume{registry};
  SystemVolumeState state;
};

// The order of calls is PreVolume at start, RecordPlayingVolume while music plays, and
// SaveAndGiveBackVolume at the end. The end restores what PreVolume found and saves what
// RecordPlayingVolume saw, ignoring the later change to silent.
TEST_F(VolumeKeeper, ARunGivesBackWhatItFoundAndKeepsWhatMusicPlayedWith) {
  Set(platform::kSoundTypeVibrate, 0x11111111);
  PreVolume(state, volume);
  Set(platform::kSoundTypeRing, 0x99999999);
  RecordPlayingVolume(state, volume);
  Set(platform::kSoundTypeSilent, 0x55555555);  // changed after the song started
  SaveAndGiveBackVolume(state, volume, registry);
  EXPECT_EQ(volume.SoundType(), platform::kSoundTypeVibrate);
  EXPECT_EQ(volume.WaveVolume(), 0x11111111u);
  EXPECT_EQ(Saved(u"LastSystemVolumeState"), platform::kSoundTypeRing);
  EXPECT_EQ(Saved(u"LastSystemVolume"), 0x99999999u);

  ApplyLastSystemVolume(volume, registry);  // the next start
  EXPECT_EQ(volume.SoundType(), platform::kSoundTypeRing);
  EXPECT_EQ(volume.WaveVolume(), 0x99999999u);
}

// With no RecordPlayingVolume call in this run, the values saved by an earlier run stay as they
// were.
TEST_F(VolumeKeeper, ARunWithoutMusicKeepsWhatTheLastRunWithMusicSaved) {
  WriteSettingDword(registry, u"LastSystemVolumeState", platform::kSoundTypeSilent);
  WriteSettingDword(registry, u"LastSystemVolume", 0x22222222);
  Set(platform::kSoundTypeVibrate, 0x11111111);
  PreVolume(state, volume);
  SaveAndGiveBackVolume(state, volume, registry);
  EXPECT_EQ(Saved(u"LastSystemVolumeState"), platform::kSoundTypeSilent);
  EXPECT_EQ(Saved(u"LastSystemVolume"), 0x22222222u);
}

// With nothing saved, nothing changes. With only a sound type saved, that type is applied and the
// wave volume is left alone.
TEST_F(VolumeKeeper, NothingSavedNothingApplied) {
  Set(platform::kSoundTypeVibrate, 0x11111111);
  ApplyLastSystemVolume(volume, registry);
  EXPECT_EQ(volume.SoundType(), platform::kSoundTypeVibrate);
  EXPECT_EQ(volume.WaveVolume(), 0x11111111u);
  WriteSettingDword(registry, u"LastSystemVolumeState", platform::kSoundTypeRing);
  ApplyLastSystemVolume(volume, registry);
  EXPECT_EQ(volume.SoundType(), platform::kSoundTypeRing);
  EXPECT_EQ(volume.WaveVolume(), 0x11111111u) << "without a saved volume the volume stays";
}

}  // namespace
}  // namespace mivo
