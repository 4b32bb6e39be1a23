/*
 * Drives ScriptedPlayerControl, a media player whose playback follows a ManualClock. put_URL opens
 * a file from a temporary folder through DeviceFileSystem, and play, pause, stop and
 * put_currentPosition change the player's state. Poll then applies whatever the clock's advance
 * has made due, such as the end of an open delay or of a song. Play-state changes and errors go to
 * the one sink given to Advise, a Recorder whose list the tests compare in order. The clock counts
 * milliseconds, while positions are in seconds.
 */
#include "platform/ScriptedPlayerControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/TempDir.h"

namespace mivo::platform {
namespace {

// Negative markers let errors sit in the same list as play states.
constexpr int kError = -1;  // a MediaError among the recorded play states
constexpr int kOutputError = -2;

class Recorder final : public PlayerEventSink {
 public:
  void PlayStateChange(int32_t newState) override { events.push_back(newState); }
  void MediaError() override { events.push_back(kError); }
  void OutputError() override { events.push_back(kOutputError); }
  std::vector<int> events;
};

// Each test gets a fresh folder holding Music/a.mp3 and Music/b.mp3, plus a Recorder that is
// already advised, so every event from the first put_URL on is recorded.
class ScriptedPlayerControlTest : public ::testing::Test {
 protected:
  ScriptedPlayerControlTest() {
    test::WriteFile(folder_ / "Music/a.mp3", "song a");
    test::WriteFile(folder_ / "Music/b.mp3", "song b");
    player_.Advise(recorder_);
  }

  std::vector<int>& Events() { return recorder_.events; }

  test::TempDir folder_;
  Diagnostics diagnostics_{[](std::string_view) {}};
  DeviceFileSystem files_{folder_.path(), diagnostics_};
  ManualClock clock_;
  // Every song lasts 200 s, as if the tag reader said so.
  ScriptedPlayerControl player_{clock_, files_, [](std::u16string_view) { return 200; }};
  Recorder recorder_;
};

// 1500 ms of play is 1.5 s; ten paused seconds add nothing, and 500 ms more make 2.0. A NaN seek
// lands at 0. From 195 s, 4999 ms reach 199.999 s and the song still plays. The next millisecond
// reaches the 200 s duration, and Poll reports MediaEnded and then Stopped, with the position back
// at 0.
TEST_F(ScriptedPlayerControlTest, PositionFollowsTheClockThroughPauseResumeAndEnd) {
  ASSERT_TRUE(player_.put_URL(u"\\Music\\a.mp3"));
  player_.play();
  EXPECT_EQ(Events(), (std::vector<int>{kPlayStateStopped, kPlayStateBuffering, kPlayStatePlaying}));
  EXPECT_EQ(player_.get_currentPlaylist().item.get_duration(), 200);

  clock_.Advance(1500);
  EXPECT_DOUBLE_EQ(player_.get_currentPosition(), 1.5);
  player_.pause();
  clock_.Advance(10000);
  EXPECT_DOUBLE_EQ(player_.get_currentPosition(), 1.5);
  EXPECT_EQ(player_.get_playState(), kPlayStatePaused);
  player_.play();
  clock_.Advance(500);
  EXPECT_DOUBLE_EQ(player_.get_currentPosition(), 2.0);

  player_.put_currentPosition(std::nan(""));
  EXPECT_EQ(player_.get_currentPosition(), 0);
  player_.put_currentPosition(195);
  clock_.Advance(4999);
  player_.Poll();
  EXPECT_EQ(player_.get_playState(), kPlayStatePlaying);
  clock_.Advance(1);
  player_.Poll();
  EXPECT_EQ(Events(), (std::vector<int>{kPlayStateStopped, kPlayStateBuffering, kPlayStatePlaying, kPlayStatePaused,
                                        kPlayStatePlaying, kPlayStateMediaEnded, kPlayStateStopped}));
  EXPECT_EQ(player_.get_currentPosition(), 0);
}

// At 699 ms the open is still pending, and the seek to 95 s is held. At 700 ms Poll reports
// Buffering and the state is Ready, but the position stays at 95 until play is called; 1000 ms
// later it is 96. The upper-case path still reaches Ready.
TEST_F(ScriptedPlayerControlTest, BufferingFileHoldsAnEarlySeekAndPlaysNothingUntilAsked) {
  player_.SetOpenDelay(700);
  ASSERT_TRUE(player_.put_URL(u"\\MUSIC\\A.MP3"));
  player_.put_currentPosition(95);
  clock_.Advance(699);
  player_.Poll();
  EXPECT_EQ(Events(), (std::vector<int>{kPlayStateStopped}));
  EXPECT_EQ(player_.get_playState(), kPlayStateTransitioning);
  EXPECT_DOUBLE_EQ(player_.get_currentPosition(), 95);

  clock_.Advance(1);
  player_.Poll();
  EXPECT_EQ(Events(), (std::vector<int>{kPlayStateStopped, kPlayStateBuffering}));
  EXPECT_EQ(player_.get_playState(), kPlayStateReady);
  clock_.Advance(3000);
  EXPECT_DOUBLE_EQ(player_.get_currentPosition(), 95) << "a load that was not played stands still";

  player_.play();
  clock_.Advance(1000);
  EXPECT_DOUBLE_EQ(player_.get_currentPosition(), 96);
  EXPECT_EQ(Events().back(), kPlayStatePlaying);
}

// A play given during the 300 ms open is kept and carried out once Poll sees the file open, with
// no time played yet.
TEST_F(ScriptedPlayerControlTest, PlayingBeforeTheFileOpensWaitsForBuffering) {
  player_.SetOpenDelay(300);
  ASSERT_TRUE(player_.put_URL(u"\\Music\\a.mp3"));
  player_.play();
  EXPECT_EQ(Events(), (std::vector<int>{kPlayStateStopped}));
  clock_.Advance(300);
  player_.Poll();
  EXPECT_EQ(Events(), (std::vector<int>{kPlayStateStopped, kPlayStateBuffering, kPlayStatePlaying}));
  EXPECT_EQ(player_.get_currentPosition(), 0);
}

struct FailureCase {
  const char16_t* path;
  bool refuse;
  bool failMedia;
  bool accepted;
  std::vector<int> events;
};

class ScriptedFailureTest : public ScriptedPlayerControlTest, public ::testing::WithParamInterface<FailureCase> {};

// The scripts use the lower-case path, which still matches "\\Music\\a.mp3". A refused or empty
// URL is rejected with no events at all, while a failing or missing file is accepted and reports
// Stopped, an error, then Stopped. In every case the position stays at 0, and b.mp3 then plays
// normally.
TEST_P(ScriptedFailureTest, FailsAsScriptedAndStaysStopped) {
  const FailureCase& failure = GetParam();
  if (failure.refuse) player_.RefuseUrl(u"\\music\\a.mp3");
  if (failure.failMedia) player_.FailMedia(u"\\music\\a.mp3");
  EXPECT_EQ(player_.put_URL(failure.path), failure.accepted);
  player_.play();
  clock_.Advance(5000);
  player_.Poll();
  EXPECT_EQ(Events(), failure.events);
  EXPECT_EQ(player_.get_currentPosition(), 0);

  // The next file plays.
  Events().clear();
  ASSERT_TRUE(player_.put_URL(u"\\Music\\b.mp3"));
  player_.play();
  EXPECT_EQ(Events(), (std::vector<int>{kPlayStateStopped, kPlayStateBuffering, kPlayStatePlaying}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptedFailureTest,
    ::testing::Values(FailureCase{u"\\Music\\a.mp3", true, false, false, {}},
                      FailureCase{u"", false, false, false, {}},
                      FailureCase{u"\\Music\\a.mp3", false, true, true, {kPlayStateStopped, kError, kPlayStateStopped}},
                      FailureCase{u"\\Music\\gone.mp3", false, false, true,
                                  {kPlayStateStopped, kError, kPlayStateStopped}}));

// EndMedia ends the song at once, and the next play starts again from 0. The second stop adds no
// event, yet Calls lists both stops; neither EndMedia nor the getters appear there.
TEST_F(ScriptedPlayerControlTest, EndNowAndStopThenPlayStartsTheSongOver) {
  ASSERT_TRUE(player_.put_URL(u"\\Music\\a.mp3"));
  player_.play();
  clock_.Advance(30000);
  player_.EndMedia();
  player_.play();
  clock_.Advance(2000);
  EXPECT_DOUBLE_EQ(player_.get_currentPosition(), 2);
  player_.stop();
  player_.stop();
  EXPECT_EQ(Events(), (std::vector<int>{kPlayStateStopped, kPlayStateBuffering, kPlayStatePlaying,
                                        kPlayStateMediaEnded, kPlayStateStopped, kPlayStateBuffering,
                                        kPlayStatePlaying, kPlayStateStopped}));
  EXPECT_EQ(player_.Calls(), (std::vector<std::string>{"put_URL \\Music\\a.mp3", "play", "play", "stop", "stop"}));
}

// "TITLE" finds the title, so keys match whatever their case, and the duration comes from the
// fixture's lambda. Volume is clamped to the range 0 to 100, and close empties the playlist and
// leaves the state undefined.
TEST_F(ScriptedPlayerControlTest, ReportsItsOwnMetadataAndKeepsVolumeInRange) {
  player_.SetItemInfo(u"\\Music\\b.mp3", Media{0, u"Bee", u"Hive", u"Buzz"});
  ASSERT_TRUE(player_.put_URL(u"\\Music\\b.mp3"));
  Playlist playlist = player_.get_currentPlaylist();
  ASSERT_EQ(playlist.get_count(), 1);
  EXPECT_EQ(playlist.get_item(0)->getItemInfo(u"TITLE"), u"Bee");
  EXPECT_EQ(playlist.get_item(0)->getItemInfo(u"Album"), u"Hive");
  EXPECT_EQ(playlist.get_item(0)->getItemInfo(u"Artist"), u"Buzz");
  EXPECT_EQ(playlist.get_item(0)->get_duration(), 200);

  player_.put_volume(140);
  EXPECT_EQ(player_.get_volume(), 100);
  player_.put_volume(-1);
  EXPECT_EQ(player_.get_volume(), 0);
  player_.close();
  EXPECT_EQ(player_.get_currentPlaylist().get_count(), 0);
  EXPECT_EQ(player_.get_playState(), kPlayStateUndefined);
}

// While the fixture's Recorder is advised, a second Advise returns 0. After Unadvise(1), only the
// second sink hears put_URL's events.
TEST_F(ScriptedPlayerControlTest, UnadvisedSinkHearsNothing) {
  Recorder second;
  EXPECT_EQ(player_.Advise(second), 0u) << "one sink at a time";
  player_.Unadvise(1);
  EXPECT_NE(player_.Advise(second), 0u);
  ASSERT_TRUE(player_.put_URL(u"\\Music\\a.mp3"));
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(second.events, (std::vector<int>{kPlayStateStopped, kPlayStateBuffering}));
}

}  // namespace
}  // namespace mivo::platform
