// The hardware keys on a running main window: volume, seek, the playing-screen keys, the key guard
// and the display toggle.
#include "MainWindowFixture.h"
#include "app/HardwareKeys.h"
#include "common/KeyMapping.h"

namespace mivo {
namespace {

using Keys = test::MainWindowFixture;

// A volume key case: a name used as the test name, the starting volume, the key and the volume
// expected after the press.
struct VolumeCase {
  const char* name;
  uint32_t start;
  uint32_t key;
  uint32_t expected;
};

class VolumeKeys : public Keys, public testing::WithParamInterface<VolumeCase> {};

// Pressing the key changes the volume only in memory. The stored value follows on release.
TEST_P(VolumeKeys, StepAndStayWithinTheRangeAndAreWrittenOnlyOnRelease) {
  const VolumeCase& c = GetParam();
  SetVolume(c.start);
  const std::optional<uint32_t> storedBefore = StoredDword(u"MusicVolume");
  KeyDown(c.key);
  EXPECT_EQ(app.settings.MusicVolume, c.expected);
  EXPECT_EQ(StoredDword(u"MusicVolume"), storedBefore) << "a held key does not write the registry";
  KeyUp(c.key);
  EXPECT_EQ(StoredDword(u"MusicVolume"), c.expected);
}

// Cursor Up adds 6 and Down takes 4 (50 gives 56 and 46). The volume keys stop at 100 and 0, so 97
// ends at 100, 3 at 0, and 100 stays 100.
INSTANTIATE_TEST_SUITE_P(Cases, VolumeKeys,
                         testing::Values(VolumeCase{"UpFrom97", 97, kKeyVolumeUp, 100},
                                         VolumeCase{"DownFrom3", 3, kKeyVolumeDown, 0},
                                         VolumeCase{"CursorUpAddsSix", 50, kKeyUp, 56},
                                         VolumeCase{"CursorDownTakesFour", 50, kKeyDown, 46},
                                         VolumeCase{"UpAtTheTop", 100, kKeyVolumeUp, 100}),
                         [](const testing::TestParamInfo<VolumeCase>& info) { return std::string(info.param.name); });

// The player reads back one less than it is given. From 40, the key asks for 46, and the kept
// value is the 45 the player reports.
TEST_F(Keys, VolumeKeepsWhatThePlayerReadsBack) {
  SetVolume(40);
  hooks.playerVolume = [](uint32_t volume) { return volume - 1; };
  KeyDown(kKeyVolumeUp);
  EXPECT_EQ(app.settings.MusicVolume, 45u);
}

TEST_F(Keys, ArrowKeysTurnWithTheLayoutBeforeTheyAct) {
  app.screen.layoutRotation = 1;  // a quarter turn: Left acts as Up, which raises the volume
  SetVolume(10);
  KeyDown(kKeyLeft);
  // The quarter-turned Left acts as Up, so 10 + 6 gives 16.
  EXPECT_EQ(app.settings.MusicVolume, 16u);
}

// Now Playing with the overlay shown, 100 s into a 300 s song, so Left and Right seek instead of
// changing the song.
class KeySeek : public Keys {
 protected:
  KeySeek() {
    app.screen.screen = ScreenState::NowPlaying;
    app.screen.infoOverlayShown = true;
    app.playback.positionSeconds = 100;
    app.playback.durationSeconds = 300;
  }
  // Presses the key the given number of times without a release and records seekTarget after each
  // press. The position moves on a second between presses, which shows the target builds on the
  // first press's position.
  std::vector<uint32_t> TargetsWhileHolding(uint32_t key, int presses) {
    std::vector<uint32_t> targets;
    for (int i = 0; i < presses; ++i) {
      KeyDown(key);
      targets.push_back(app.window.seekTarget);
      app.playback.positionSeconds += 1;  // the song plays on while the key is held
    }
    return targets;
  }
};

TEST_F(KeySeek, HoldingRightMovesTheTargetFromThePositionAtTheFirstPressAndSeeksOnceOnRelease) {
  // The target steps 5 s from 100 with a time redraw each time. The first release seeks to 115 and
  // sets the position there. The second release, with no seek pending, goes to the next song.
  EXPECT_EQ(TargetsWhileHolding(kKeyRight, 3), (std::vector<uint32_t>{105, 110, 115}));
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "RedrawTimeDisplay"), 3);
  calls.clear();
  KeyUp(kKeyRight);
  EXPECT_EQ(calls, std::vector<std::string>{"SeekTo 115"}) << "no song change after a seek";
  EXPECT_EQ(app.playback.positionSeconds, 115u);
  KeyUp(kKeyRight);
  EXPECT_EQ(calls, (std::vector<std::string>{"SeekTo 115", "LoadNorRMusic"}));
}

// From 292 the targets 297, 302 and 307 are cut to 300. From 7, the steps 2 and -3 are cut to 0,
// and the release seeks to 0.
TEST_F(KeySeek, StopsAtTheEndsOfTheSong) {
  app.playback.positionSeconds = 292;
  EXPECT_EQ(TargetsWhileHolding(kKeyRight, 3), (std::vector<uint32_t>{297, 300, 300}));
  KeyUp(kKeyRight);
  app.playback.positionSeconds = 7;
  EXPECT_EQ(TargetsWhileHolding(kKeyLeft, 2), (std::vector<uint32_t>{2, 0}));
  KeyUp(kKeyLeft);
  EXPECT_EQ(calls.back(), "SeekTo 0");
}

// A zero duration gives no end to cut at, so the target still moves from 100 to 105.
TEST_F(KeySeek, ASongOfUnknownLengthSeeksForward) {
  app.playback.durationSeconds = 0;
  EXPECT_EQ(TargetsWhileHolding(kKeyRight, 1), std::vector<uint32_t>{105});
}

// With the overlay hidden, or while it fades, Right and Left change the song on release instead of
// seeking.
TEST_F(KeySeek, WithoutTheOverlayLeftAndRightChangeTheSongOnRelease) {
  app.screen.infoOverlayShown = false;
  Key(kKeyRight);
  Key(kKeyLeft);
  app.screen.infoOverlayShown = true;
  hooks.overlayFading = true;
  Key(kKeyRight);
  EXPECT_EQ(calls, (std::vector<std::string>{"LoadNorRMusic", "Prev", "LoadNorRMusic"}));
}

struct ReleaseCase {
  uint32_t key;
  const char* action;
};

class PlayingScreenKeys : public Keys, public testing::WithParamInterface<ReleaseCase> {};

// Each key does nothing on list screens. In the flow, once the window regains focus, a release 999
// ms later is ignored, while a press and release 1 ms after that acts.
TEST_P(PlayingScreenKeys, ActOnReleaseOnlyOnThePlayingScreensAndOutsideTheKeyGuard) {
  const ReleaseCase& c = GetParam();
  for (ScreenState screen : {ScreenState::Songs, ScreenState::Albums, ScreenState::About}) {
    app.screen.screen = screen;
    Key(c.key);
  }
  EXPECT_TRUE(calls.empty()) << "list screens leave the keys alone";
  app.screen.screen = ScreenState::AlbumFlow;
  // Coming back to the front with the key that woke the device: its release must not act.
  Post(platform::WM_SETFOCUS, 1);
  calls.clear();
  KeyDown(c.key);
  Run(999);
  KeyUp(c.key);
  EXPECT_TRUE(calls.empty());
  Run(1);
  Key(c.key);
  EXPECT_EQ(calls, std::vector<std::string>{c.action});
}

// Action pauses, the soft keys step through folder groups, and Left and Right change the song.
INSTANTIATE_TEST_SUITE_P(Cases, PlayingScreenKeys,
                         testing::Values(ReleaseCase{kKeyAction, "PauseMusic"}, ReleaseCase{kKeySoft1, "PrevFolderGroup"},
                                         ReleaseCase{kKeySoft2, "NextFolderGroup"}, ReleaseCase{kKeyLeft, "Prev"},
                                         ReleaseCase{kKeyRight, "LoadNorRMusic"}));

// The toggle key alternates off and on. After the display is lit another way and a different key
// is released, the next toggle starts again with off.
TEST_F(Keys, TheDisplayKeyTogglesTheDisplayAndOtherKeysForgetItsState) {
  Key(kKeyDisplayToggle);
  Key(kKeyDisplayToggle);
  EXPECT_EQ(calls, (std::vector<std::string>{"SwitchDisplay off", "SwitchDisplay on"}));
  Key(kKeyDisplayToggle);
  DisplayOn();  // something else lit the display; a key released now starts the toggle afresh
  Key(kKeyAction);
  calls.clear();
  Key(kKeyDisplayToggle);
  EXPECT_EQ(calls, std::vector<std::string>{"SwitchDisplay off"});
}

// With OffLCD at 10 and no external power, the display goes off 10 s after the last press. The
// press at 9 s restarts the timer, so nothing happens for 9999 ms, and the display goes off at the
// 10000th.
TEST_F(Keys, EveryPressRestartsTheDisplayOffTimer) {
  app.settings.OffLCD = 10;
  app.status.externalPower = 0;
  RestartDisplayOffTimers(app);
  Run(9000);
  KeyDown(kKeyAction);
  Run(9999);
  EXPECT_TRUE(calls.empty());
  Run(1);
  EXPECT_EQ(calls, std::vector<std::string>{"SwitchDisplay off"});
}

// Escape's press and release lead to GoBack once on each of a list screen, the playing screen and
// the flow.
TEST_F(Keys, EscapeGoesBackOnEveryScreen) {
  for (ScreenState screen : {ScreenState::Albums, ScreenState::NowPlaying, ScreenState::AlbumFlow}) {
    app.screen.screen = screen;
    KeyDown(kKeyEscape);
    KeyUp(kKeyEscape);
  }
  EXPECT_EQ(calls, (std::vector<std::string>(3, "GoBack")));
}

// While a panel is shown, pressing Escape closes the panel and goes back no further.
TEST_F(Keys, EscapeClosesAShownPanelFirst) {
  hooks.recording = false;
  app.screen.screen = ScreenState::NowPlaying;
  app.presentation.screens.panel = 1;
  KeyDown(kKeyEscape);
  EXPECT_EQ(app.presentation.screens.panel, 0);
  EXPECT_EQ(app.screen.screen, ScreenState::NowPlaying) << "the panel went, the screen stayed";
}

// End minimises the main window. Talk clears the pressed state and closes the program.
TEST_F(Keys, EndMinimisesAndTalkClosesTheProgram) {
  KeyDown(kKeyEnd);
  EXPECT_TRUE(windows.IsWindowMinimized(main));
  app.screen.pressed = true;
  KeyDown(kKeyTalk);
  EXPECT_FALSE(app.screen.pressed);
  EXPECT_TRUE(app.process.closed);
}

}  // namespace
}  // namespace mivo
