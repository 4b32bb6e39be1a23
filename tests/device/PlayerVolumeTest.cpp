// The volume keys and remote commands against a player whose stream volume can also be moved from
// outside, as a desktop mixer moves it.
#include "device/PlayerVolume.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace mivo {
namespace {

class StreamHost final : public DeviceHost {
 public:
  void PauseMusic() override {}
  bool MusicPaused() const override { return false; }
  uint32_t SetPlayerVolume(uint32_t volume) override {
    stream = std::min(volume, 100u);
    return stream;
  }
  uint32_t PlayerVolume() override { return stream; }
  void SwitchDisplay(bool) override {}
  void ReadOperator() override {}
  void ReadRingerProfile() override {}

  uint32_t stream = 50;
};

struct MixerCase {
  const char* name;
  uint32_t mixer;  // where the mixer moved the stream after the program set 40
  int step;
  uint32_t expected;
};

class MixerMoved : public testing::TestWithParam<MixerCase> {};

TEST_P(MixerMoved, TheNextStepStartsFromTheStream) {
  Settings settings;
  StreamHost host;
  SetMusicVolume(settings, host, 40);
  host.stream = GetParam().mixer;
  StepMusicVolume(settings, host, GetParam().step);
  EXPECT_EQ(host.stream, GetParam().expected);
  EXPECT_EQ(settings.MusicVolume, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MixerMoved,
                         testing::Values(MixerCase{"RaisedThenUp", 70, 6, 76}, MixerCase{"LoweredThenUp", 10, 6, 16},
                                         MixerCase{"RaisedThenDown", 98, -4, 94}, MixerCase{"TopThenUp", 100, 6, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mivo
