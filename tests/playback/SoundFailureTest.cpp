// Songs that cannot be played and a sound output that goes away: the queue moves past a bad file,
// stops after every song failed once in a row instead of going round for ever, and pauses on its
// song when the output itself fails, with the GStreamer player as with the scripted one.
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

#include "QueueFixture.h"
#include "platform/GstPlayerControl.h"

namespace mivo {
namespace {

using test::kLibrary;
using test::QueueFixture;
using test::Utf8;

// Counts the times a hive file is written (atomically replaced) from now on.
class HiveWrites {
 public:
  explicit HiveWrites(const std::filesystem::path& hive) : name_(hive.filename().string()) {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ >= 0) inotify_add_watch(fd_, hive.parent_path().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
  }
  ~HiveWrites() {
    if (fd_ >= 0) ::close(fd_);
  }
  HiveWrites(const HiveWrites&) = delete;
  HiveWrites& operator=(const HiveWrites&) = delete;

  int Count() {
    alignas(inotify_event) std::array<char, 4096> buffer;
    for (ssize_t got; (got = ::read(fd_, buffer.data(), buffer.size())) > 0;) {
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
        if (event->len > 0 && name_ == event->name) ++count_;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return count_;
  }

 private:
  std::string name_;
  int fd_ = -1;
  int count_ = 0;
};

class SoundFailureTest : public QueueFixture {
 protected:
  // Handles what the player posted, one message at a time, at most `limit` of them; true when
  // nothing was left (a queue that went round for ever never gets there).
  bool SettlesWithin(int limit) {
    platform::Message message;
    for (int handled = 0; handled < limit; ++handled) {
      if (player != nullptr) player->Poll();
      if (!device->Windows().PeekMessage(message)) return true;
      device->Windows().DispatchMessage(message);
    }
    return false;
  }
  void FailEverySong() {
    for (const std::u16string& song : kLibrary) player->FailMedia(song);
  }
};

struct RunCase {
  const char* name;
  uint8_t repeat;
  uint8_t shuffle;
};

class FailureRun : public SoundFailureTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(FailureRun, StopsOnceEverySongFailedInARow) {
  FailEverySong();
  app.settings.RepeatAlbum = GetParam().repeat;
  app.settings.PlayShuffle = GetParam().shuffle;
  for (const std::u16string& song : kLibrary) app.playback.queue.entries.push_back(QueueEntry{song, 0, 0});
  ASSERT_TRUE(Queue().SetPlayMusic(kLibrary[1]));
  ASSERT_TRUE(SettlesWithin(500)) << "the queue goes round and round";
  EXPECT_EQ(Loads(), kLibrary.size()) << "each try was one song of the queue";
  EXPECT_TRUE(app.playback.paused);
  EXPECT_FALSE(app.playback.currentSongPresent) << "stopped as at the end of the queue";
}

INSTANTIATE_TEST_SUITE_P(Modes, FailureRun,
                         ::testing::Values(RunCase{"RepeatAll", kRepeatAll, kShuffleOff},
                                           RunCase{"RepeatFolder", kRepeatFolder, kShuffleOff},
                                           RunCase{"ShuffleSongsRepeatAll", kRepeatAll, kShuffleSongs},
                                           RunCase{"ShuffleAlbumsRepeatAll", kRepeatAll, kShuffleAlbums}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundFailureTest, BadSongsAreLeftForTheNextOneThatPlays) {
  player->FailMedia(kLibrary[1]);
  player->FailMedia(kLibrary[2]);
  PlayLibraryAt(1, kRepeatAll);
  ASSERT_TRUE(SettlesWithin(100));
  EXPECT_EQ(Index(), 3);
  EXPECT_FALSE(app.playback.paused);
  EXPECT_EQ(LastUrl(), Utf8(kLibrary[3]));

  // A song that played resets the count: five more failures in a row do not stop the queue yet.
  for (const std::u16string& song : kLibrary)
    if (song != kLibrary[3]) player->FailMedia(song);
  player->EndMedia();
  ASSERT_TRUE(SettlesWithin(100));
  EXPECT_EQ(Index(), 3) << "round the queue to the one good song";
  EXPECT_FALSE(app.playback.paused);
}

TEST_F(SoundFailureTest, ALostOutputPausesOnTheSongAndThePositionAndPlayTriesAgain) {
  PlayLibraryAt(2, kRepeatAll);
  Run(30000);
  const size_t loads = Loads();
  player->FailOutput();
  Run();
  EXPECT_EQ(Index(), 2);
  EXPECT_TRUE(app.playback.paused);
  EXPECT_EQ(app.playback.positionSeconds, 30u);
  EXPECT_EQ(SettingDword(u"Status"), 1u);
  EXPECT_EQ(Loads(), loads) << "no other song was tried";

  Queue().PauseMusic();
  Run(5000);
  EXPECT_FALSE(app.playback.paused);
  EXPECT_EQ(app.playback.positionSeconds, 35u) << "on from where the output went away";
  EXPECT_EQ(Loads(), loads);
}

// The sound output of the GStreamer player is a sink that fails as soon as a song starts to sound.
class GStreamerOutputLossTest : public QueueFixture {
 protected:
  GStreamerOutputLossTest() : QueueFixture([this] { return FailingOutputPlayer(*device); }) {
    for (const std::u16string& song : kLibrary)
      std::filesystem::copy_file(std::filesystem::path(MIVO_SOURCE_DIR) / "tests/fixtures/tags/pcm_u8.wav",
                                 device.Host(song), std::filesystem::copy_options::overwrite_existing);
  }

  static std::unique_ptr<platform::PlayerControl> FailingOutputPlayer(platform::Device& device) {
    std::string error;
    auto made = platform::GstPlayerControl::Create(
        device.Files(), device.Diag(), nullptr,
        platform::AudioOutput::Described("fakesink sync=true state-error=paused-to-playing"), error);
    if (!made) throw std::runtime_error(error);
    return made;
  }

  // Handles what the player's thread posts until `done` holds or the patience runs out.
  template <class Condition>
  bool RunUntil(Condition done, std::chrono::seconds patience = std::chrono::seconds(60)) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      device->Windows().RunPending();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }
};

TEST_F(GStreamerOutputLossTest, TheQueueStaysPausedOnItsSongWithTheHiveWrittenOnce) {
  app.settings.RepeatAlbum = kRepeatAll;
  for (const std::u16string& song : kLibrary) app.playback.queue.entries.push_back(QueueEntry{song, 0, 0});
  ASSERT_TRUE(Queue().SetPlayMusic(kLibrary[1]));
  // Counted from here: what the player reports is handled below, on this thread.
  HiveWrites writes(device.HivePath("HKEY_CURRENT_USER.reg"));
  ASSERT_TRUE(RunUntil([this] { return app.playback.paused; })) << "the queue never paused";
  // A queue that went on would load and fail the next song within this time, again and again.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  device->Windows().RunPending();
  EXPECT_EQ(Index(), 1);
  EXPECT_EQ(app.playback.queue.entries[1].path, kLibrary[1]);
  EXPECT_TRUE(app.playback.currentSongPresent);
  EXPECT_EQ(SettingDword(u"Status"), 1u);
  EXPECT_EQ(writes.Count(), 1) << "the pause, written once";
}

}  // namespace
}  // namespace mivo
