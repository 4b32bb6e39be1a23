// The GStreamer player on the tag reader's fixtures, played in real time into the clocked fake
// sink. Limits on waiting are generous: the suites run side by side under AddressSanitizer.
#include "platform/GstPlayerControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "platform/Text.h"
#include "support/DamagedSongs.h"
#include "support/Fifo.h"
#include "support/TempDir.h"

namespace mivo::platform {
namespace {

using namespace std::chrono_literals;

constexpr int kError = -1;  // a MediaError among the recorded play states
// OutputError records this value. None of the expected sequences below contains it, so any output
// error fails them.
constexpr int kOutputError = -2;
constexpr auto kPatience = 60s;  // returns at the event; only a hang waits this long

// Every record and read holds mutex_, and each Add wakes changed_. The waits therefore return as
// soon as their condition holds, and only a missing event waits the whole limit.
class Recorder final : public PlayerEventSink {
 public:
  void PlayStateChange(int32_t newState) override { Add(newState); }
  void MediaError() override { Add(kError); }
  void OutputError() override { Add(kOutputError); }

  // Returns a copy, so callers compare without holding the lock.
  std::vector<int> Events() {
    std::lock_guard lock(mutex_);
    return events_;
  }
  // Waits until `event` has been recorded `count` times; false when it did not come in time.
  bool WaitFor(int event, int count = 1, std::chrono::milliseconds limit = kPatience) {
    std::unique_lock lock(mutex_);
    // Counts occurrences. For example, WaitFor(kPlayStateStopped, 2) passes the Stopped that opens
    // every sequence and waits for the next.
    return changed_.wait_for(lock, limit, [&] { return std::count(events_.begin(), events_.end(), event) >= count; });
  }
  // Waits until the events recorded after the first `since` end with `tail`; false when they did
  // not in time.
  bool WaitForTail(size_t since, const std::vector<int>& tail) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kPatience, [&] {
      // The size check keeps the tail wholly after the first `since` events. For example, since 7
      // with a five-event tail needs at least 12 events before comparing the end backwards.
      return events_.size() >= since + tail.size() && std::equal(tail.rbegin(), tail.rend(), events_.rbegin());
    });
  }
  // Waits `span` for an event; true when none came (the player has settled).
  bool NothingNewFor(std::chrono::milliseconds span) {
    std::unique_lock lock(mutex_);
    const size_t seen = events_.size();
    // The predicate looks only at the count, so a spurious wakeup keeps waiting. True means the
    // full span passed with no new event.
    return !changed_.wait_for(lock, span, [&] { return events_.size() != seen; });
  }

 private:
  void Add(int event) {
    std::lock_guard lock(mutex_);
    events_.push_back(event);
    changed_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<int> events_;
};

// Polls `condition` until it holds; false when it did not within the patience.
template <class Condition>
bool Eventually(Condition condition) {
  // Polls every 10 ms until the condition holds or kPatience runs out.
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

class GstPlayerControlTest : public ::testing::Test {
 protected:
  // `durations` stands in for the tag reader; by default it knows nothing, so durations come from
  // the decoder.
  void MakePlayer(const std::filesystem::path& root, DurationSource durations = {}) {
    // files_ is declared before player_, so the player created on it is destroyed first.
    files_ = std::make_unique<DeviceFileSystem>(root, diagnostics_);
    std::string error;
    // AudioOutput::Silent() is used as the output, and `durations` is passed on as the tag
    // reader's duration source.
    player_ = GstPlayerControl::Create(*files_, diagnostics_, std::move(durations), AudioOutput::Silent(), error);
    ASSERT_TRUE(player_) << error;
    cookie_ = player_->Advise(recorder_);
    ASSERT_NE(cookie_, 0u);
  }
  void MakeFixturePlayer(DurationSource durations = {}) {
    // Song URLs such as "\tagged.m4a" resolve under this fixture folder.
    MakePlayer(std::filesystem::path(MIVO_SOURCE_DIR) / "tests/fixtures/tags", std::move(durations));
  }
  void TearDown() override {
    // recorder_ is declared after player_ and is destroyed before it, so the sink is unadvised
    // here first.
    if (player_) player_->Unadvise(cookie_);
  }

  // Diagnostics messages are discarded.
  Diagnostics diagnostics_{[](std::string_view) {}};
  std::unique_ptr<DeviceFileSystem> files_;
  std::unique_ptr<GstPlayerControl> player_;
  Recorder recorder_;
  uint32_t cookie_ = 0;
};

struct FixtureCase {
  const char* path;
  double seconds;  // as ffprobe measures it
};

class GstFormatTest : public GstPlayerControlTest, public ::testing::WithParamInterface<FixtureCase> {};

TEST_P(GstFormatTest, PlaysToTheEndWithTheDocumentedSequence) {
  MakeFixturePlayer();
  ASSERT_TRUE(player_->put_URL(text::FromUtf8(GetParam().path)));
  player_->play();
  ASSERT_TRUE(recorder_.WaitFor(kPlayStateBuffering));
  // At Buffering the duration is known, from the decoder alone here.
  EXPECT_NEAR(player_->get_currentPlaylist().item.get_duration(), GetParam().seconds, 0.15);
  // The second Stopped follows MediaEnded, and the position then returns to 0.
  ASSERT_TRUE(recorder_.WaitFor(kPlayStateStopped, 2));
  EXPECT_EQ(recorder_.Events(), (std::vector<int>{kPlayStateStopped, kPlayStateBuffering, kPlayStatePlaying,
                                                  kPlayStateMediaEnded, kPlayStateStopped}));
  EXPECT_EQ(player_->get_playState(), kPlayStateStopped);
  EXPECT_EQ(player_->get_currentPosition(), 0);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, GstFormatTest,
                         ::testing::Values(FixtureCase{"\\cbr_mpeg1_l3.mp3", 2.56}, FixtureCase{"\\LAYER2.MP2", 2.52},
                                           FixtureCase{"\\pcm_u8.wav", 1.6}, FixtureCase{"\\adts.aac", 3.26},
                                           FixtureCase{"\\tagged.m4a", 3.2}, FixtureCase{"\\tagged.3gp", 3.2},
                                           FixtureCase{"\\song.wma", 3.2}),
                         [](const auto& info) {
                           // Drops the leading backslash and joins the stem and extension with
                           // '_'; for example "\LAYER2.MP2" becomes "LAYER2_MP2".
                           std::string name = std::filesystem::path(info.param.path + 1).stem().string();
                           return name + "_" + std::filesystem::path(info.param.path).extension().string().substr(1);
                         });

TEST_F(GstPlayerControlTest, PausesSeeksAndResumes) {
  MakeFixturePlayer();
  ASSERT_TRUE(player_->put_URL(u"\\tagged.m4a"));
  player_->play();
  ASSERT_TRUE(recorder_.WaitFor(kPlayStatePlaying));
  player_->pause();
  ASSERT_TRUE(recorder_.WaitFor(kPlayStatePaused));
  EXPECT_EQ(player_->get_playState(), kPlayStatePaused);
  // While paused, the position must stay within 0.05 s of where it stopped.
  double pausedAt = player_->get_currentPosition();
  EXPECT_TRUE(recorder_.NothingNewFor(300ms));
  EXPECT_NEAR(player_->get_currentPosition(), pausedAt, 0.05) << "the position moved while paused";

  player_->put_currentPosition(2.0);
  EXPECT_DOUBLE_EQ(player_->get_currentPosition(), 2.0) << "the seek target stands in while the seek runs";
  EXPECT_TRUE(recorder_.NothingNewFor(300ms)) << "a seek while paused raises no event";
  EXPECT_NEAR(player_->get_currentPosition(), 2.0, 0.1);

  player_->play();
  // Resuming raises a second Playing, which is why the count is 2.
  ASSERT_TRUE(recorder_.WaitFor(kPlayStatePlaying, 2));
  ASSERT_TRUE(recorder_.WaitFor(kPlayStateMediaEnded));
  EXPECT_EQ(recorder_.Events(), (std::vector<int>{kPlayStateStopped, kPlayStateBuffering, kPlayStatePlaying,
                                                  kPlayStatePaused, kPlayStatePlaying, kPlayStateMediaEnded}));
}

TEST_F(GstPlayerControlTest, PlaysOnFromWhereTheSongWas) {
  MakeFixturePlayer();
  ASSERT_TRUE(player_->put_URL(u"\\song.wma"));
  player_->play();
  ASSERT_TRUE(recorder_.WaitFor(kPlayStatePlaying));
  ASSERT_TRUE(Eventually([this] { return player_->get_currentPosition() > 0.2; })) << "the song plays on";
  EXPECT_LT(player_->get_currentPosition(), 3.2);
  // Seeking to 3.0 in a 3.2 s song makes MediaEnded come soon.
  player_->put_currentPosition(3.0);
  ASSERT_TRUE(recorder_.WaitFor(kPlayStateMediaEnded));
  // A seek during play raises neither Paused nor a second Playing.
  EXPECT_EQ(recorder_.Events(),
            (std::vector<int>{kPlayStateStopped, kPlayStateBuffering, kPlayStatePlaying, kPlayStateMediaEnded}));
}

TEST_F(GstPlayerControlTest, SeekingFarPastTheEndEndsTheSong) {
  MakeFixturePlayer();
  ASSERT_TRUE(player_->put_URL(u"\\pcm_u8.wav"));
  player_->play();
  ASSERT_TRUE(recorder_.WaitFor(kPlayStatePlaying));
  // A target far beyond the duration still ends the song rather than failing.
  player_->put_currentPosition(1e300);
  ASSERT_TRUE(recorder_.WaitFor(kPlayStateMediaEnded));
}

TEST_F(GstPlayerControlTest, LoadWithoutPlayOpensAndKeepsAnEarlySeek) {
  // The tag reader's duration lets an MP3 report Buffering without playing a frame.
  MakeFixturePlayer([](std::u16string_view) { return 3; });
  ASSERT_TRUE(player_->put_URL(u"\\cbr_mpeg1_l3.mp3"));
  player_->put_currentPosition(1.5);  // before the file is open
  ASSERT_TRUE(recorder_.WaitFor(kPlayStateBuffering));
  EXPECT_TRUE(recorder_.NothingNewFor(300ms)) << "nothing plays until play";
  EXPECT_EQ(recorder_.Events(), (std::vector<int>{kPlayStateStopped, kPlayStateBuffering}));
  // The state reads Ready although the last event raised was Buffering; the early seek to 1.5 s
  // has been kept.
  EXPECT_EQ(player_->get_playState(), kPlayStateReady);
  EXPECT_NEAR(player_->get_currentPosition(), 1.5, 0.1);

  player_->play();
  ASSERT_TRUE(recorder_.WaitFor(kPlayStateMediaEnded));
  EXPECT_EQ(recorder_.Events(), (std::vector<int>{kPlayStateStopped, kPlayStateBuffering, kPlayStatePlaying,
                                                  kPlayStateMediaEnded}));
}

TEST_F(GstPlayerControlTest, StopReportsStoppedAndPlayStartsOver) {
  MakeFixturePlayer();
  ASSERT_TRUE(player_->put_URL(u"\\tagged.3gp"));
  player_->play();
  ASSERT_TRUE(recorder_.WaitFor(kPlayStatePlaying));
  player_->stop();
  ASSERT_TRUE(recorder_.WaitFor(kPlayStateStopped, 2));
  // Stop resets the position to 0, and the next play starts again from Buffering.
  EXPECT_EQ(player_->get_currentPosition(), 0);
  player_->play();
  ASSERT_TRUE(recorder_.WaitFor(kPlayStatePlaying, 2));
  EXPECT_EQ(recorder_.Events(), (std::vector<int>{kPlayStateStopped, kPlayStateBuffering, kPlayStatePlaying,
                                                  kPlayStateStopped, kPlayStateBuffering, kPlayStatePlaying}));
}

TEST_F(GstPlayerControlTest, LoadingAnotherFileReportsNothingOfTheFirst) {
  MakeFixturePlayer();
  ASSERT_TRUE(player_->put_URL(u"\\adts.aac"));
  player_->play();
  ASSERT_TRUE(recorder_.WaitFor(kPlayStatePlaying));
  // Loading during play raises Stopped and a fresh Buffering, and no MediaEnded is ever reported
  // for the AAC.
  ASSERT_TRUE(player_->put_URL(u"\\pcm_u8.wav"));
  player_->play();
  ASSERT_TRUE(recorder_.WaitFor(kPlayStateMediaEnded));
  ASSERT_TRUE(recorder_.WaitFor(kPlayStateStopped, 3));
  EXPECT_EQ(recorder_.Events(),
            (std::vector<int>{kPlayStateStopped, kPlayStateBuffering, kPlayStatePlaying, kPlayStateStopped,
                              kPlayStateBuffering, kPlayStatePlaying, kPlayStateMediaEnded, kPlayStateStopped}));
  // The duration now belongs to the WAV (1.6 s), not the first file.
  EXPECT_NEAR(player_->get_currentPlaylist().item.get_duration(), 1.6, 0.05);
}

TEST_F(GstPlayerControlTest, ReadsTheItemsTags) {
  MakeFixturePlayer();
  ASSERT_TRUE(player_->put_URL(u"\\tagged.m4a"));
  // Tags can be read once Buffering is reported, without play.
  ASSERT_TRUE(recorder_.WaitFor(kPlayStateBuffering));
  Playlist playlist = player_->get_currentPlaylist();
  ASSERT_EQ(playlist.get_count(), 1);
  const Media* media = playlist.get_item(0);
  ASSERT_NE(media, nullptr);
  // "Title" and "album" both match, so getItemInfo names are matched regardless of case. A tag the
  // file lacks ("Genre") reads as empty, and there is no item at index 1.
  EXPECT_EQ(media->getItemInfo(u"Title"), u"M4A Title");
  EXPECT_EQ(media->getItemInfo(u"album"), u"M4A Album");
  EXPECT_EQ(media->getItemInfo(u"Artist"), u"M4A Artist");
  EXPECT_EQ(media->getItemInfo(u"Genre"), u"");
  EXPECT_EQ(playlist.get_item(1), nullptr);
}

enum class Broken { Missing, RandomBytes, Fifo };

struct BrokenCase {
  const char* name;
  Broken kind;
};

class GstBrokenFileTest : public GstPlayerControlTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(GstBrokenFileTest, RaisesOneMediaErrorThenStopped) {
  test::TempDir folder;
  if (GetParam().kind == Broken::RandomBytes) {
    // A fixed seed writes the same 10 KiB of noise on every run.
    std::mt19937 random(8);
    std::string noise(10 * 1024, '\0');
    for (char& byte : noise) byte = static_cast<char>(random());
    test::WriteFile(folder / "noise.mp3", noise);
  }
  // A FIFO named like a song: the file source's open would wait for a writer on the caller's thread.
  if (GetParam().kind == Broken::Fifo) test::MakeFifo(folder / "fifo.mp3");
  MakePlayer(folder.path());
  auto started = std::chrono::steady_clock::now();
  EXPECT_TRUE(test::EndsWithoutTheOtherEnd({folder / "fifo.mp3"}, [&] {
    ASSERT_TRUE(player_->put_URL(text::FromUtf8(GetParam().name)));
    player_->play();
  }));
  // A broken file must fail within 5 s, far sooner than kPatience.
  ASSERT_TRUE(recorder_.WaitFor(kError, 1, 5s));
  EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
  ASSERT_TRUE(recorder_.WaitFor(kPlayStateStopped, 2));
  EXPECT_TRUE(recorder_.NothingNewFor(300ms));
  EXPECT_EQ(recorder_.Events(), (std::vector<int>{kPlayStateStopped, kError, kPlayStateStopped}));

  // The control still plays what it can.
  EXPECT_TRUE(player_->put_URL(u"\\nothing-here.wav"));
  ASSERT_TRUE(recorder_.WaitFor(kError, 2));
}

INSTANTIATE_TEST_SUITE_P(Files, GstBrokenFileTest,
                         ::testing::Values(BrokenCase{"\\noise.mp3", Broken::RandomBytes},
                                           BrokenCase{"\\missing.mp3", Broken::Missing},
                                           BrokenCase{"\\fifo.mp3", Broken::Fifo}),
                         [](const auto& info) {
                           switch (info.param.kind) {
                             case Broken::RandomBytes: return "RandomBytes";
                             case Broken::Fifo: return "Fifo";
                             default: return "Missing";
                           }
                         });

TEST_F(GstPlayerControlTest, VolumeIsKeptWithinZeroToHundred) {
  MakeFixturePlayer();
  // Values above 100 are kept as 100 and negative ones as 0.
  for (auto [given, kept] : {std::pair{40, 40}, {150, 100}, {-5, 0}, {100, 100}}) {
    player_->put_volume(given);
    EXPECT_EQ(player_->get_volume(), kept) << given;
  }
}

TEST_F(GstPlayerControlTest, RefusesAnEmptyUrlAndAllowsOneSink) {
  MakeFixturePlayer();
  // An empty URL is refused and leaves the playlist empty.
  EXPECT_FALSE(player_->put_URL(u""));
  EXPECT_EQ(player_->get_currentPlaylist().get_count(), 0);
  Recorder other;
  EXPECT_EQ(player_->Advise(other), 0u);
  EXPECT_NE(player_->get_versionInfo().find(u"GStreamer"), std::u16string::npos);
}

// Fails the test run outright when `work` does not finish in time: a player that hangs cannot be
// torn down, so there is nothing left to clean up.
template <class Work>
void WithinOrAbort(std::chrono::seconds limit, const char* what, Work work) {
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  // The watchdog waits on `finished` up to `limit` and aborts the process if `done` was never set.
  std::thread watchdog([&] {
    std::unique_lock lock(mutex);
    if (!finished.wait_for(lock, limit, [&] { return done; })) {
      std::fprintf(stderr, "%s did not finish within %lld s: the player hangs\n", what,
                   static_cast<long long>(limit.count()));
      std::abort();
    }
  });
  work();
  {
    // `done` is set under the lock before the notify, so the watchdog cannot miss it.
    std::lock_guard lock(mutex);
    done = true;
  }
  finished.notify_all();
  watchdog.join();
}

// Skipping through damaged songs as fast as a user taps "next": every call returns, and the player
// still plays a good file afterwards.
TEST_F(GstPlayerControlTest, SkippingThroughDamagedSongsNeverHangs) {
  test::TempDir folder;
  // 50 damaged songs over 10 rounds means 500 loads, with about 50 s of sleeping in total, well
  // within 240 s.
  const std::vector<std::string> songs = test::WriteDamagedSongs(folder.path(), 50);
  std::filesystem::copy_file(std::filesystem::path(MIVO_SOURCE_DIR) / "tests/fixtures/tags/pcm_u8.wav",
                             folder / "good.wav");
  MakePlayer(folder.path());
  WithinOrAbort(240s, "ten rounds over 50 damaged songs", [&] {
    for (int round = 0; round < 10; ++round) {
      for (const std::string& song : songs) {
        ASSERT_TRUE(player_->put_URL(text::FromUtf8("\\" + song)));
        player_->play();
        player_->get_currentPosition();
        std::this_thread::sleep_for(100ms);
      }
    }
  });
  const std::vector<int> skipped = recorder_.Events();
  // Damaged songs may or may not reach MediaEnded, so the good file must add exactly one more to
  // the count so far.
  const auto endsSoFar = static_cast<int>(std::count(skipped.begin(), skipped.end(), kPlayStateMediaEnded));
  ASSERT_TRUE(player_->put_URL(u"\\good.wav"));
  player_->play();
  EXPECT_TRUE(recorder_.WaitFor(kPlayStateMediaEnded, endsSoFar + 1)) << "the player plays on after the damaged songs";
}

// Calls in any order and at any moment (loads, seeks before the file is open, stops while it
// opens, closes): none of them waits on the pipeline, and a good song plays to its end afterwards.
TEST_F(GstPlayerControlTest, CallsInAnyOrderLeaveAWorkingPlayer) {
  test::TempDir folder;
  std::vector<std::string> songs = test::WriteDamagedSongs(folder.path(), 10);
  for (const char* good : {"pcm_u8.wav", "tagged.m4a", "cbr_mpeg1_l3.mp3"}) {
    std::filesystem::copy_file(std::filesystem::path(MIVO_SOURCE_DIR) / "tests/fixtures/tags" / good, folder / good);
    songs.emplace_back(good);
  }
  MakePlayer(folder.path());
  // A fixed seed repeats the same 400 calls on each run.
  std::mt19937 random(16);
  WithinOrAbort(120s, "400 calls in random order", [&] {
    for (int call = 0; call < 400; ++call) {
      // Two of the eight branches load a song, so about a quarter of the calls are loads.
      switch (random() % 8) {
        case 0:
        case 1:
          player_->put_URL(text::FromUtf8("\\" + songs[random() % songs.size()]));
          break;
        case 2:
          player_->play();
          break;
        case 3:
          player_->pause();
          break;
        case 4:
          player_->stop();
          break;
        case 5:
          // Seeks land on whole seconds from 0 to 3, sometimes before a file is open.
          player_->put_currentPosition(static_cast<double>(random() % 4));
          break;
        case 6:
          player_->close();
          break;
        default:
          player_->get_currentPosition();
          player_->get_currentPlaylist();
          break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(random() % 6));
    }
  });
  // WaitForTail looks only past this count. The tail starts with the Stopped that loading raises.
  const size_t before = recorder_.Events().size();
  ASSERT_TRUE(player_->put_URL(u"\\pcm_u8.wav"));
  player_->play();
  EXPECT_TRUE(recorder_.WaitForTail(
      before, {kPlayStateStopped, kPlayStateBuffering, kPlayStatePlaying, kPlayStateMediaEnded, kPlayStateStopped}));
  EXPECT_EQ(player_->get_playState(), kPlayStateStopped);
}

}  // namespace
}  // namespace mivo::platform
