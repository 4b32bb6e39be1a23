// The GStreamer player against a sound server: a private PulseAudio with a null sink, the only
// sound output that answers. The sink is chosen without probing every sink, the stream says who
// plays what, and the volume is the stream's own, also after the server's mixer moved it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <vector>
#include <regex>
#include <string>
#include <thread>

#include "platform/GstAudioSink.h"
#include "platform/GstPlayerControl.h"
#include "support/PrivatePulseAudio.h"
#include "support/QuietWav.h"

namespace mivo::platform {
namespace {

using namespace std::chrono_literals;

// Polls `condition` for up to a minute.
template <class Condition>
bool Eventually(Condition condition) {
  // Checks the condition before each 20 ms sleep, so a condition that already holds returns at
  // once, and one that never holds gives false soon after the minute is up.
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// Codes for the two error callbacks, kept in the same event list as the play state numbers that
// PlayStateChange records.
constexpr int kMediaError = -1;
constexpr int kOutputError = -2;

// Keeps every player callback in arrival order, and mutex_ guards the list so Saw and Count can
// poll it from the test thread while events are added.
class Recorder final : public PlayerEventSink {
 public:
  void PlayStateChange(int32_t state) override { Add(state); }
  void MediaError() override { Add(kMediaError); }
  void OutputError() override { Add(kOutputError); }
  bool Saw(int event) {
    std::lock_guard lock(mutex_);
    return std::find(events_.begin(), events_.end(), event) != events_.end();
  }
  // Counting, not just finding, lets a test tell a second OutputError from the first.
  int Count(int event) {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count(events_.begin(), events_.end(), event));
  }

 private:
  void Add(int event) {
    std::lock_guard lock(mutex_);
    events_.push_back(event);
  }
  std::mutex mutex_;
  std::vector<int> events_;
};

class GstSoundServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without a private server none of these tests can run, so each one is skipped rather than
    // failed.
    if (!server_.Running()) GTEST_SKIP() << "no pulseaudio program to run a private server with";
    // This process's GStreamer reaches the private server and nothing else.
    for (const std::string& entry : server_.ClientEnvironment()) {
      // An entry with no '=' names a variable to remove; any other entry is split at its first
      // '=', so the value may itself contain '='.
      const size_t equals = entry.find('=');
      if (equals == std::string::npos) {
        ::unsetenv(entry.c_str());
      } else {
        ::setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
      }
    }
  }

  // A player on the automatic output, playing a long silent song.
  std::unique_ptr<GstPlayerControl> PlayingPlayer() {
    // The silent file goes into the temporary folder, and the DeviceFileSystem rooted there is
    // what the player reads it through.
    test::WriteFile(folder_ / "quiet.wav", test::QuietWav(60, 8000));
    files_ = std::make_unique<DeviceFileSystem>(folder_.path(), diagnostics_);
    std::string error;
    auto player = GstPlayerControl::Create(*files_, diagnostics_, nullptr, AudioOutput::Automatic(), error);
    EXPECT_TRUE(player) << error;
    // EXPECT plus a null return lets each test stop with its own ASSERT_TRUE(player).
    if (!player) return nullptr;
    // The cookie from Advise is what each test hands to Unadvise before the player goes away.
    cookie_ = player->Advise(sink_);
    // The URL is a path under the files_ root, written with a backslash.
    player->put_URL(u"\\quiet.wav");
    player->play();
    return player;
  }
  // The server's one sink input (this test's stream), once it is there.
  std::string SinkInputs() {
    std::string inputs;
    // Each poll keeps the latest pactl listing, so after a minute with no sink input the last
    // listing is returned anyway.
    Eventually([&] { return (inputs = server_.Pactl({"list", "sink-inputs"})).find("Sink Input #") != std::string::npos; });
    return inputs;
  }
  // The index of the last sink input listed.
  std::string SinkInputIndex() {
    const std::string inputs = SinkInputs();
    std::string last;
    // Every match is visited and the last one wins, which gives the index of the last sink input
    // listed.
    const std::regex input("Sink Input #([0-9]+)");
    for (auto found = std::sregex_iterator(inputs.begin(), inputs.end(), input); found != std::sregex_iterator(); ++found)
      last = (*found)[1].str();
    return last;
  }

  test::PrivatePulseAudio server_;
  test::TempDir folder_;
  Diagnostics diagnostics_{[](std::string_view) {}};
  std::unique_ptr<DeviceFileSystem> files_;
  Recorder sink_;
  uint32_t cookie_ = 0;
};

TEST_F(GstSoundServerTest, ChoosesThePulseAudioSink) {
  // This test builds no player, so GStreamer is initialised here before sinks are chosen.
  ASSERT_TRUE(gst_init_check(nullptr, nullptr, nullptr));
  EXPECT_EQ(ChooseAudioSink(AudioOutput::Automatic()).factoryName, "pulsesink");
  EXPECT_EQ(ChooseAudioSink(AudioOutput::Silent()).factoryName, "fakesink");
}

TEST_F(GstSoundServerTest, TheStreamSaysWhoPlaysMusic) {
  auto player = PlayingPlayer();
  ASSERT_TRUE(player);
  EXPECT_EQ(player->SinkName(), "pulsesink");
  const std::string inputs = SinkInputs();
  EXPECT_NE(inputs.find("media.role = \"music\""), std::string::npos) << inputs;
  EXPECT_NE(inputs.find("application.name = \"Mivo\""), std::string::npos) << inputs;
  EXPECT_NE(inputs.find("application.icon_name = \"mivo\""), std::string::npos) << inputs;
  player->Unadvise(cookie_);
}

TEST_F(GstSoundServerTest, TheVolumeIsTheStreamsAlsoWhenTheMixerMovedIt) {
  auto player = PlayingPlayer();
  ASSERT_TRUE(player);
  ASSERT_FALSE(SinkInputs().empty());
  // pactl prints each channel's volume as raw / percent / dB, so the padded percent between
  // slashes picks out the stream's volume.
  player->put_volume(40);
  EXPECT_TRUE(Eventually([&] { return server_.Pactl({"list", "sink-inputs"}).find("/  40% /") != std::string::npos; }))
      << "the stream's volume is set, not a copy inside the player";
  const std::string index = SinkInputIndex();
  // The volume is moved from outside the player, through the server's own mixer.
  server_.Pactl({"set-sink-input-volume", index, "70%"});
  ASSERT_TRUE(Eventually([&] { return server_.Pactl({"list", "sink-inputs"}).find("/  70% /") != std::string::npos; }))
      << "the server's mixer moved the stream";
  EXPECT_TRUE(Eventually([&] { return player->get_volume() == 70; })) << "read " << player->get_volume();
  player->Unadvise(cookie_);
}

TEST_F(GstSoundServerTest, WhenTheServerGoesAwayTheSongWaitsWhereItWasAndPlayTriesAgain) {
  auto player = PlayingPlayer();
  ASSERT_TRUE(player);
  // Waiting until playback is past half a second leaves a position that the server's loss must
  // keep.
  ASSERT_TRUE(Eventually([&] { return sink_.Saw(kPlayStatePlaying) && player->get_currentPosition() > 0.5; }));
  server_.Stop();
  ASSERT_TRUE(Eventually([&] { return sink_.Saw(kOutputError); })) << "the output's failure is reported as such";
  EXPECT_FALSE(sink_.Saw(kMediaError)) << "the song is not at fault";
  EXPECT_EQ(sink_.Count(kPlayStateMediaEnded), 0);
  // Paused, not stopped, because the song is meant to wait where it was.
  EXPECT_EQ(player->get_playState(), kPlayStatePaused);
  const double keptAt = player->get_currentPosition();
  EXPECT_GT(keptAt, 0.5);
  player->play();
  // A second OutputError shows that play reached for the output again and failed, since the server
  // is still gone.
  EXPECT_TRUE(Eventually([&] { return sink_.Count(kOutputError) == 2; })) << "play tried the output again";
  // The failed retry must not move the position by more than 10 ms.
  EXPECT_NEAR(player->get_currentPosition(), keptAt, 0.01);
  player->Unadvise(cookie_);
}

}  // namespace
}  // namespace mivo::platform
