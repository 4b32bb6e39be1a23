// The player engine on a simulated device with the scripted player: what reaches the player and the
// queue when the player's events come back through the main window.
#include "playback/PlayerEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/TimerIds.h"
#include "platform/Text.h"
#include "support/LogCapture.h"
#include "support/SimulatedDevice.h"
#include "platform/ScriptedPlayerControl.h"

namespace mivo {
namespace {

using platform::WindowHandle;

// Both paths get small files that are not audio, written by the fixture's constructor, so each
// load names a file that exists; the scripted player is given 200 s as the length of any path.
constexpr std::u16string_view kSong = u"\\Storage Card\\Music\\a.mp3";
constexpr std::u16string_view kOther = u"\\Storage Card\\Music\\b.mp3";

// Records only what the tests check: counters for the engine's requests to move on, pause or stop,
// one flag per ShowSong call, and each item-info pair. Every other host callback does nothing.
class RecordingHost final : public PlayerEngineHost {
 public:
  // Holds a reference to the fixture's PlaybackState, the same object the engine is built with.
  // The fixture declares playback before host, so it is built earlier and destroyed later.
  explicit RecordingHost(PlaybackState& playback) : playback_(playback) {}
  void RecordSystemVolume() override {}
  void ShowNowPlayingLoaded() override {
    ++loadedShown;
    // TheDisplayTurnsLoadedOnlyWhenItWasNot expects one call across two Play calls; this flag on
    // the shared state is the part of the call the engine can observe.
    playback_.currentSongPresent = true;
  }
  void PublishPaused(bool) override {}
  void SetAudioPower(bool) override {}
  void LayOutTexts() override {}
  void RedrawTimes() override {}
  // Pushes one entry per call, true when tags were given. RefusedFileChangesNothing checks that a
  // refused load adds no second entry.
  void ShowSong(const TagInfo* tags) override { songsShown.push_back(tags != nullptr); }
  void ShowItemInfo(std::u16string_view name, std::u16string_view text) override {
    // Joins name and text as "name=text" in UTF-8, so tests compare against plain strings such as
    // "Title=Player Title".
    itemInfo.push_back(platform::text::ToUtf8(name) + "=" + platform::text::ToUtf8(text));
  }
  // The end-of-song, failure and GStreamer tests read this count to see whether the engine asked
  // for the next song.
  void LoadNorRMusic() override { ++nextSongs; }
  void PauseAfterOutputFailure() override { ++pauses; }
  void StopAfterFailures() override { ++fullStops; }

  // gtest builds a new fixture for each test, so every counter and list starts empty in each test.
  int nextSongs = 0;
  int pauses = 0;
  int fullStops = 0;
  int loadedShown = 0;
  std::vector<bool> songsShown;
  std::vector<std::string> itemInfo;

 private:
  PlaybackState& playback_;
};

class PlayerEngineTest : public ::testing::Test {
 protected:
  // The song files exist before the window or the engine does. The window is created disabled, and
  // its procedure captures this, which stays valid because gtest never copies a fixture.
  PlayerEngineTest() {
    test::WriteFile(device.Host(kSong), "not really music");
    test::WriteFile(device.Host(kOther), "not really music either");
    main = device->Windows().CreateWindow(u"Mivo", u"Mivo", platform::WS_DISABLED,
                                          [this](WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
                                            return Procedure(window, message, wParam, lParam);
                                          });
  }

  // Posted player notices and the progress timer reach the engine only through here. A WM_COMMAND
  // that OnCommand declines falls through to DefWindowProc, and so does any other timer id.
  intptr_t Procedure(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == platform::WM_COMMAND && engine.OnCommand(static_cast<uint32_t>(wParam))) return 0;
    if (message == platform::WM_TIMER && wParam == kTimerPosition) {
      engine.OnProgressTimer();
      return 0;
    }
    return device->Windows().DefWindowProc(window, message, wParam, lParam);
  }

  // Starts the engine on the scripted player; every song lasts 200 s.
  void Start(int osMinor) {
    // Keeps a raw pointer to the scripted player before ownership passes to the engine. The
    // pointer is only valid while the engine holds that player.
    auto make = [this]() -> std::unique_ptr<platform::PlayerControl> {
      auto made = std::make_unique<platform::ScriptedPlayerControl>(device->Time(), device->Files(),
                                                                    [](std::u16string_view) { return 200; });
      player = made.get();
      return made;
    };
    // An ASSERT inside a helper only leaves Start; the test body goes on after a failed start,
    // with player possibly still null.
    ASSERT_EQ(engine.InitWMP(main, make), 0);
    // Set after InitWMP. Tests named for Windows Mobile 6 pass 2 and those named for Windows
    // Mobile 5 pass 1.
    engine.State().osMinor = osMinor;
  }
  // Lets the main window handle what the player posted, and what the clock brings within `ms`.
  void Run(uint32_t ms = 0) {
    // The first Poll and RunPending deliver what the player has posted so far. The clock run fires
    // due timers. The second round takes up whatever the first handling and the timers led the
    // player to post.
    player->Poll();
    device->Windows().RunPending();
    if (ms > 0) device->Windows().RunFor(ms);
    player->Poll();
    device->Windows().RunPending();
  }

  // Declaration order is construction order: device comes before everything that uses it, and
  // engine comes last because it refers to settings, playback, tags and host.
  test::SimulatedDevice device;
  Settings settings;
  PlaybackState playback;
  TagReader tags{device->Files()};
  RecordingHost host{playback};
  PlayerEngine engine{*device, settings, playback, tags, host};
  // Stays 0 until the constructor body creates the window.
  WindowHandle main = 0;
  platform::ScriptedPlayerControl* player = nullptr;
};

TEST_F(PlayerEngineTest, ResumeOnWindowsMobile6SeeksAtBufferingWhilePlaying) {
  Start(2);
  // The seek target is set apart from Play's position argument, and both carry 95 here.
  engine.State().seekTarget = 95;
  ASSERT_EQ(engine.Play(kSong, 95, false), 1);
  // The shown position is 95 straight after Play, before any player notice has been handled.
  EXPECT_EQ(engine.State().shownPosition, 95u);
  Run();
  // Load, play, pause, move to 95, play again. The position is written while the player is paused,
  // between the two plays.
  EXPECT_EQ(player->Calls(), (std::vector<std::string>{"put_URL \\Storage Card\\Music\\a.mp3", "play", "pause",
                                                       "put_currentPosition 95", "play"}));
  EXPECT_FALSE(engine.State().seekPending);
  Run(3000);
  // 95 s plus the 3000 ms of simulated clock run gives 98.
  EXPECT_EQ(playback.positionSeconds, 98u) << "the progress timer follows the player from 95 s";
  EXPECT_EQ(engine.State().songDuration, 200u) << "the player's duration, read at Buffering";
}

TEST_F(PlayerEngineTest, ResumePausedLoadsWithoutPlayingAndKeepsTheSeekPending) {
  Start(2);
  engine.State().seekTarget = 95;
  // Asked to play paused, so no "play" call reaches the player.
  ASSERT_EQ(engine.Play(kSong, 95, true), 1);
  Run(5000);
  // Only the load and the move to 95: the player is never started. After 5000 ms the position
  // still reads 95, so nothing advanced.
  EXPECT_EQ(player->Calls(),
            (std::vector<std::string>{"put_URL \\Storage Card\\Music\\a.mp3", "put_currentPosition 95"}));
  EXPECT_TRUE(engine.State().seekPending);
  EXPECT_TRUE(playback.paused);
  EXPECT_EQ(engine.CurrentPosition(), 95u);
}

TEST_F(PlayerEngineTest, WindowsMobile5AppliesTheSeekAtTheFirstPlayingAndPlaysOnAtPaused) {
  Start(1);
  engine.State().seekTarget = 40;
  // The first song after start-up (whose Playing posts no 201) and the second (whose Playing also
  // posts 201): each is paused and moved once, and the Paused notice plays on and ends the seek.
  for (std::u16string_view song : {kSong, kOther}) {
    // Clearing the recorded calls makes each pass's expectation cover only its own song.
    player->ClearCalls();
    ASSERT_EQ(engine.Play(song, 40, false), 1);
    Run();
    // Both passes expect the same five calls, even though the first song's Playing posts no 201;
    // that is the case the comment above names.
    EXPECT_EQ(player->Calls(), (std::vector<std::string>{"put_URL " + platform::text::ToUtf8(song), "play", "pause",
                                                         "put_currentPosition 40", "play"}));
    EXPECT_FALSE(engine.State().seekPending);
    EXPECT_EQ(engine.CurrentPosition(), 40u);
  }
}

TEST_F(PlayerEngineTest, WindowsMobile5ResumesAPausedSongAtItsPositionWhenPlayed) {
  Start(1);
  engine.State().seekTarget = 40;
  // On this path a paused resume gives only the load: the move to 40 waits, unlike the Windows
  // Mobile 6 paused case, which seeks at once.
  ASSERT_EQ(engine.Play(kSong, 40, true), 1);
  Run(5000);
  EXPECT_EQ(player->Calls(), (std::vector<std::string>{"put_URL \\Storage Card\\Music\\a.mp3"}));
  // The test clears the paused flag itself before Resume, in place of the queue.
  playback.paused = false;
  engine.Resume();
  Run(2000);
  // 40 s plus the 2000 ms run after Resume gives 42.
  EXPECT_EQ(engine.CurrentPosition(), 42u) << "played on from 40 s";
}

// One end-of-media scenario: playedMs is how long the clock runs before the player reports the
// end, and nextSongs is how many next-song requests are then expected.
struct EndCase {
  const char* name;
  int osMinor;
  bool paused;
  uint32_t playedMs;
  int nextSongs;
};

class PlayerEngineEndTest : public PlayerEngineTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(PlayerEngineEndTest, MovesOnOnlyWhenTheRulesAllow) {
  const EndCase& end = GetParam();
  Start(end.osMinor);
  ASSERT_EQ(engine.Play(kSong, 0, end.paused), 1);
  // Runs the simulated clock for playedMs before EndMedia, so the Windows Mobile 5 cases can place
  // the end on either side of 1500 ms.
  Run(end.playedMs);
  player->EndMedia();
  Run();
  EXPECT_EQ(host.nextSongs, end.nextSongs);
}

// Traced: Windows Mobile 6 moves on whenever it is playing. Windows Mobile 5 moves on after 30000
// or 1501 ms but not after 1500, so exactly 1500 ms stays inside the bound. Neither moves on when
// paused.
INSTANTIATE_TEST_SUITE_P(Cases, PlayerEngineEndTest,
                         ::testing::Values(EndCase{"Wm6Playing", 2, false, 30000, 1},
                                           EndCase{"Wm6Paused", 2, true, 30000, 0},
                                           EndCase{"Wm5Playing", 1, false, 30000, 1},
                                           EndCase{"Wm5WithinGrace", 1, false, 1500, 0},
                                           EndCase{"Wm5JustAfterGrace", 1, false, 1501, 1},
                                           EndCase{"Wm5Paused", 1, true, 30000, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerEngineTest, OnWindowsMobile5TheStoppedNoticeOfALoadNeverMovesOn) {
  Start(1);
  ASSERT_EQ(engine.Play(kSong, 0, false), 1);
  // Moving the clock 5000 ms before Run puts the handling well past the 1500 ms bound of the end
  // cases, and still nextSongs must stay 0.
  device->ManualTime()->Advance(5000);  // the load's Stopped notice is handled late
  Run();
  EXPECT_EQ(host.nextSongs, 0);
}

TEST_F(PlayerEngineTest, AFailingSongMovesOnOnWindowsMobile6WhenPlaying) {
  Start(2);
  // Marked to fail before Play, so it is the load itself that fails.
  player->FailMedia(kSong);
  ASSERT_EQ(engine.Play(kSong, 0, false), 1);
  Run();
  EXPECT_EQ(host.nextSongs, 1);
}

TEST_F(PlayerEngineTest, RefusedFileChangesNothing) {
  Start(2);
  ASSERT_EQ(engine.Play(kSong, 0, false), 1);
  Run(2000);
  // Refused after the first song has played for 2 s. The refused Play asks for a paused start, and
  // that must leave paused false.
  player->RefuseUrl(kOther);
  EXPECT_EQ(engine.Play(kOther, 0, true), -1);
  EXPECT_FALSE(playback.paused);
  Run(3000);
  // The position was 2 after the first Run(2000); a running timer would have made it 5 after three
  // more seconds.
  EXPECT_EQ(playback.positionSeconds, 2u) << "the progress timer stays stopped";
  // Still the single ShowSong call from the first song: the refused file showed nothing.
  EXPECT_EQ(host.songsShown.size(), 1u);
}

TEST_F(PlayerEngineTest, UsesThePlayersMetadataForAnUntaggedSongOnce) {
  Start(2);
  // The middle text field is empty, and it produces no item-info line; only title and artist are
  // expected.
  player->SetItemInfo(kSong, platform::Media{0, u"Player Title", u"", u"Player Artist"});
  ASSERT_EQ(engine.Play(kSong, 0, false), 1);
  // The flag is set as soon as Play finds no tags in the file, before any player notice.
  EXPECT_TRUE(engine.State().tagsMissing);
  Run();
  EXPECT_EQ(host.itemInfo, (std::vector<std::string>{"Title=Player Title", "Artist=Player Artist"}));
  EXPECT_FALSE(engine.State().tagsMissing);
  // A second read adds nothing, because tagsMissing was cleared by the first one.
  engine.ReadPlaylistInformation();
  EXPECT_EQ(host.itemInfo.size(), 2u);
}

TEST_F(PlayerEngineTest, StartUpAndShutdownMoveTheStockDatabaseAsideAndBack) {
  const std::u16string database = u"\\Application Data\\Microsoft\\Media Player\\XMEMediaLibrary";
  test::WriteFile(device.Host(database + u".mlb"), "stock library");
  // The first attempt fails as the stock player does without its skin value.
  int attempts = 0;
  auto make = [&]() -> std::unique_ptr<platform::PlayerControl> {
    // The first factory call returns null, and the expected attempt count of 2 shows that InitWMP
    // calls the factory again.
    if (++attempts == 1) return nullptr;
    // No duration function is given to this scripted player.
    return std::make_unique<platform::ScriptedPlayerControl>(device->Time(), device->Files(), nullptr);
  };
  device->Reg()
      .CreateKey(platform::RegistryRoot::LocalMachine, u"SOFTWARE\\Microsoft\\MediaPlayer\\Skins")
      .SetString(u"DefaultPortraitSkin", u"\\Windows\\skin.wmz");

  ASSERT_EQ(engine.InitWMP(main, make), 0);
  EXPECT_EQ(attempts, 2);
  std::u16string skin;
  device->Reg()
      .OpenKey(platform::RegistryRoot::LocalMachine, u"SOFTWARE\\Microsoft\\MediaPlayer\\Skins")
      .ReadString(u"OCXSkin", skin);
  // InitWMP copies the DefaultPortraitSkin value into OCXSkin under the same key.
  EXPECT_EQ(skin, u"\\Windows\\skin.wmz");
  // At start-up the .mlb file is renamed to .bak, and RestoreMediaLibraryDatabase below brings it
  // back with the same contents.
  EXPECT_FALSE(device->Files().Exists(database + u".mlb"));
  EXPECT_TRUE(device->Files().Exists(database + u".bak"));

  EXPECT_TRUE(engine.DisconnectEvents());
  // A second disconnect reports false: nothing is left connected.
  EXPECT_FALSE(engine.DisconnectEvents());
  engine.ClosePlayer();
  engine.RestoreMediaLibraryDatabase();
  EXPECT_EQ(test::ReadFile(device.Host(database + u".mlb")), "stock library");
}

TEST_F(PlayerEngineTest, LogsItsSteps) {
  // Messages are captured only from here on, so the list below starts with InitWMP's own lines.
  test::LogCapture log(device->Time());
  ProcessLog().SetDebugOn(true);
  Start(2);
  engine.State().seekTarget = 95;
  ASSERT_EQ(engine.Play(kSong, 95, false), 1);
  Run();
  EXPECT_EQ(log.Messages(),
            (std::vector<std::string>{"Init WMP", "Init WMP 0", "Init WMP 1", "Init WMP 2", "Init WMP 3", "Init WMP 4",
                                      "WMP Scripted player 1.0", "Init WMP 5", "Init WMP 7", "Init WMP Finish",
                                      "Play:\\Storage Card\\Music\\a.mp3 95 P=0", "UpdateNowPlayingAlpha end",
                                      "playState 2 95", "PlayList: 1 0"}));
}

TEST_F(PlayerEngineTest, TheDisplayTurnsLoadedOnlyWhenItWasNot) {
  test::LogCapture log(device->Time());
  ProcessLog().SetDebugOn(true);
  Start(2);
  ASSERT_EQ(engine.Play(kSong, 0, false), 1);
  // The second Play comes before any Run; with currentSongPresent already set by the first, the
  // loaded display and its log line each appear once.
  ASSERT_EQ(engine.Play(kOther, 0, false), 1);
  EXPECT_EQ(host.loadedShown, 1);
  const std::vector<std::string> lines = log.Messages();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "UpdateNowPlayingAlpha end"), 1);
}

TEST_F(PlayerEngineTest, TheVersionLineIsWrittenWithoutDebugging) {
  test::LogCapture log(device->Time());
  // Debugging is not switched on in this test, yet the player's version line must appear exactly
  // once.
  Start(2);
  const std::vector<std::string> lines = log.Messages();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "WMP Scripted player 1.0"), 1);
}

TEST_F(PlayerEngineTest, FailedSongsMoveOnUntilAsManyAsTheQueueHoldsFailedInARow) {
  Start(2);
  // Three queue entries, all the same failing song, so every attempt fails in a row.
  playback.queue.entries.assign(3, QueueEntry{std::u16string(kSong), 0, 0});
  player->FailMedia(kSong);
  for (int attempt = 1; attempt <= 3; ++attempt) {
    ASSERT_EQ(engine.Play(kSong, 0, false), 1);
    Run();
  }
  // The first two failures ask for the next song; the third reaches the queue's size and asks for
  // a full stop instead.
  EXPECT_EQ(host.nextSongs, 2);
  EXPECT_EQ(host.fullStops, 1) << "the third failure in a row of a three-song queue stops it";
}

TEST_F(PlayerEngineTest, ALostOutputPausesTheQueueOnceAndKeepsThePosition) {
  Start(2);
  ASSERT_EQ(engine.Play(kSong, 0, false), 1);
  // Fails the output after 12 s of play: the engine asks for a pause once, does not move on, and
  // keeps 12 as the position.
  Run(12000);
  player->FailOutput();
  Run();
  EXPECT_EQ(host.pauses, 1);
  EXPECT_EQ(host.nextSongs, 0);
  EXPECT_EQ(playback.positionSeconds, 12u);
  // Already paused (the queue did it above): a second failure, of the next try, changes nothing.
  playback.paused = true;
  player->FailOutput();
  Run();
  EXPECT_EQ(host.pauses, 1);
}

TEST_F(PlayerEngineTest, StartUpFailsWithoutAPlayer) {
  // A factory that always returns an empty pointer makes InitWMP return -1, and Play then refuses
  // with -1 as well.
  EXPECT_EQ(engine.InitWMP(main, [] { return std::unique_ptr<platform::PlayerControl>(); }), -1);
  EXPECT_EQ(engine.Play(kSong, 0, false), -1);
}

// The whole road on GStreamer: the song plays to its end and the queue is asked for the next one.
TEST_F(PlayerEngineTest, GStreamerSongEndsAndTheQueueMovesOn) {
  // MIVO_SOURCE_DIR points at the source tree; the tagged fixture is copied in as a device file
  // for the real player.
  std::filesystem::copy_file(std::filesystem::path(MIVO_SOURCE_DIR) / "tests/fixtures/tags/tagged.m4a",
                             device.Host(u"\\Storage Card\\Music\\c.m4a"));
  std::string error;
  auto make = [&] {
    return device->MakePlayer(platform::PlayerKind::GStreamer, nullptr, error);
  };
  ASSERT_EQ(engine.InitWMP(main, make), 0) << error;
  ASSERT_EQ(engine.Play(u"\\Storage Card\\Music\\c.m4a", 0, false), 1);
  // The deadline uses the real steady clock and the loop sleeps for real, unlike the scripted
  // tests, which drive the simulated clock with RunFor. The loop ends as soon as a next-song
  // request arrives.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (host.nextSongs == 0 && std::chrono::steady_clock::now() < deadline) {
    device->Windows().RunPending();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(host.nextSongs, 1);
  // An empty item-info list shows the player's metadata was never used, because the file's tags
  // were read.
  EXPECT_EQ(host.itemInfo, (std::vector<std::string>{})) << "the song's own tags were found";
  // The fixture's length, in whole seconds as the engine stores it.
  EXPECT_EQ(engine.State().songDuration, 3u);
}

TEST(PlayerEventBridgeTest, PostsStatesWithTheExtraNotices) {
  struct Recorder final : platform::MessagePoster {
    // Accepts every post and checks that each goes to window 42 as a WM_COMMAND; lParam is ignored
    // and wParam is recorded.
    bool PostMessage(WindowHandle window, uint32_t id, uintptr_t wParam, intptr_t) override {
      EXPECT_EQ(window, 42u);
      EXPECT_EQ(id, platform::WM_COMMAND);
      posted.push_back(static_cast<int>(wParam));
      return true;
    }
    std::vector<int> posted;
  } recorder;
  PlayerEventBridge bridge(recorder, 42);
  // Traced against the expectation below: each state is posted as its own number. The second and
  // fourth 3 are each followed by 201, state 1 is followed by 204, and MediaError posts 8.
  for (int state : {3, 3, 3, 3, 1, 6, 2, 8, 9}) bridge.PlayStateChange(state);
  bridge.MediaError();
  // The first Playing posts no 201, the second does, the third not, the fourth does.
  EXPECT_EQ(recorder.posted, (std::vector<int>{3, 3, 201, 3, 3, 201, 1, 204, 6, 2, 8, 9, 8}));
}

}  // namespace
}  // namespace mivo
