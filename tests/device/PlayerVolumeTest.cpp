// The volume keys and remote commands against a player whose stream volume can also be moved from
// outside, as a desktop mixer moves it.
#include "device/PlayerVolume.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "device/DeviceFakes.h"

namespace mivo {
namespace {

using StreamHost = test::RecordingDeviceHost;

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
