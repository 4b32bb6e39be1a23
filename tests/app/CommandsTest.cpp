// WM_COMMAND on a running main window: remote-control transport and volume, the wake check, the
// stock-player check and the player's notices.
#include "MainWindowFixture.h"
#include "app/Commands.h"
#include "device/DisplaySwitching.h"
#include "platform/KeyCodes.h"

namespace mivo {
namespace {

using Commands = test::MainWindowFixture;

// One remote command: its id, the steps expected while playing and while paused, and whether a
// shown stock-player window ends up minimised after it.
struct TransportCase {
  uint32_t id;
  std::vector<std::string> whilePlaying;
  std::vector<std::string> whilePaused;
  bool hidesStockPlayer;
};

class Transport : public Commands, public testing::WithParamInterface<TransportCase> {
 protected:
  // Whether timer 1048 runs: a stock-player window that is shown gets minimised by it.
  bool StockPlayerHidden() {
    // A visible window of class WMP titled Media Player is created for the check. Its procedure
    // answers every message with 0.
    platform::WindowHandle stock = windows.CreateWindow(u"WMP", u"Media Player", platform::WS_VISIBLE,
                                                        [](platform::WindowHandle, uint32_t, uintptr_t, intptr_t) -> intptr_t { return 0; });
    // minimizeTick is cleared before the command, and the window is checked 250 ms later, then
    // destroyed.
    app.process.minimizeTick = 0;
    Command(GetParam().id);
    Run(250);
    bool hidden = windows.IsWindowMinimized(stock);
    windows.DestroyWindow(stock);
    return hidden;
  }
};

// Each id runs once while playing and once after paused is set, which shows that 104 acts only
// while playing.
TEST_P(Transport, ActsOnTheQueueAsTheTableSays) {
  const TransportCase& c = GetParam();
  Command(c.id);
  EXPECT_EQ(calls, c.whilePlaying);
  calls.clear();
  app.playback.paused = true;
  Command(c.id);
  EXPECT_EQ(calls, c.whilePaused);
}

TEST_P(Transport, ChecksForTheStockPlayerAfterwards) {
  Run(3000);  // the minimise of start-up is long past
  EXPECT_EQ(StockPlayerHidden(), GetParam().hidesStockPlayer);
}

// Steps the transport ids lead to. Several ids share each step: 101, 301 and 402 all pause, for
// example.
const std::vector<std::string> kPause = {"PauseMusic"};
const std::vector<std::string> kNext = {"LoadNorRMusic"};
const std::vector<std::string> kPrev = {"Prev"};

// 105 picks a random song in both states, and neither 104 nor 105 hides the stock player.
INSTANTIATE_TEST_SUITE_P(Ids, Transport,
                         testing::Values(TransportCase{101, kPause, kPause, true}, TransportCase{102, kNext, kNext, true},
                                         TransportCase{103, kPrev, kPrev, true}, TransportCase{104, kNext, {}, false},
                                         TransportCase{105, {"LoadRandomMusic"}, {"LoadRandomMusic"}, false},
                                         TransportCase{301, kPause, kPause, true}, TransportCase{402, kPause, kPause, true},
                                         TransportCase{302, kNext, kNext, true}, TransportCase{400, kNext, kNext, true},
                                         TransportCase{303, kPrev, kPrev, true}, TransportCase{401, kPrev, kPrev, true},
                                         // Only the low word names the command.
                                         TransportCase{0x10000 | 102, kNext, kNext, true}));

// With the display lit 1000 ms ago, Next first switches the display off and only then loads the
// next song.
TEST_F(Commands, ARemoteButtonSoonAfterTheDisplayCameOnDarkensItBeforeActing) {
  DisplayOn();
  Run(1000);
  Command(kCommandNext);
  EXPECT_EQ(calls, (std::vector<std::string>{"SwitchDisplay off", "LoadNorRMusic"}));
}

// None of these commands darkens the display. The first comes kWakeCheckMs after the display came
// on, the second comes with displayOnTick cleared, and the third is a plug-in command, which gets
// no check.
TEST_F(Commands, TheWakeCheckLeavesADisplayAloneThatCameOnLongerAgoOrWasNotLitByTheProgram) {
  DisplayOn();
  Run(kWakeCheckMs);
  Command(kCommandPlayPause);
  app.power.displayOnTick = 0;
  Command(kCommandPrevious);
  DisplayOn();
  Command(kCommandPluginNext);  // the plug-ins' commands make no wake check
  EXPECT_EQ(calls, (std::vector<std::string>{"PauseMusic", "Prev", "LoadNorRMusic"}));
}

// A volume command: the id, its lParam, the starting volume, the volume expected after it, and
// whether the setting is stored.
struct VolumeCommand {
  uint32_t id;
  intptr_t lParam;
  uint32_t start;
  uint32_t volume;
  bool written;
};

class RemoteVolume : public Commands, public testing::WithParamInterface<VolumeCommand> {};

TEST_P(RemoteVolume, SetsTheVolumeAndWritesItWhenTheCommandSays) {
  const VolumeCommand& c = GetParam();
  SetVolume(c.start);
  // Storing 1 first shows whether the command wrote the value: when it did not, 1 remains.
  ASSERT_EQ(device.SettingsKey().SetDword(u"MusicVolume", 1), 0);
  Command(c.id, c.lParam);
  EXPECT_EQ(app.settings.MusicVolume, c.volume);
  EXPECT_EQ(StoredDword(u"MusicVolume"), c.written ? c.volume : 1u);
}

// 403 raises the volume with a cap of 100 (50 gives 55, 97 gives 100), and 404 lowers it with a
// floor of 0 (3 gives 0). 304 takes the low byte of lParam (0x1234 gives 0x34, 0xFF ends at 100)
// and stores nothing. 305 keeps 61 and stores it.
INSTANTIATE_TEST_SUITE_P(Ids, RemoteVolume,
                         testing::Values(VolumeCommand{403, 0, 97, 100, true}, VolumeCommand{403, 0, 98, 100, true},
                                         VolumeCommand{403, 0, 50, 55, true},
                                         VolumeCommand{404, 0, 3, 0, true}, VolumeCommand{404, 0, 50, 45, true},
                                         VolumeCommand{304, 0x1234, 50, 0x34, false},
                                         VolumeCommand{304, 0xFF, 50, 100, false},
                                         VolumeCommand{305, 0, 61, 61, true}));

// Player notices go straight to PlayerNotice even with the display just lit, so no SwitchDisplay
// off comes before them.
TEST_F(Commands, PlayerNoticesGoToTheEngineWithoutTheRemoteRules) {
  DisplayOn();
  for (uint32_t id : {1u, 2u, 3u, 6u, 8u, 11u, 201u, 204u}) Command(id);
  EXPECT_EQ(calls, (std::vector<std::string>{"PlayerNotice 1", "PlayerNotice 2", "PlayerNotice 3", "PlayerNotice 6",
                                             "PlayerNotice 8", "PlayerNotice 11", "PlayerNotice 201",
                                             "PlayerNotice 204"}));
}

// The plug-in seek hands its lParam, 95, to SeekTo. The raise command restores the minimised main
// window and brings it to the foreground.
TEST_F(Commands, ThePluginsSeekAndBringThePlayerForward) {
  Command(kCommandPluginSeek, 95);
  EXPECT_EQ(calls, std::vector<std::string>{"SeekTo 95"});
  windows.ShowWindow(main, platform::ShowCommand::Minimize);
  Command(kCommandPluginRaise);
  EXPECT_FALSE(windows.IsWindowMinimized(main));
  EXPECT_EQ(windows.GetForegroundWindow(), main);
}

// Media keys act like remote commands: the first one after DisplayOn darkens the display, and stop
// pauses just as play/pause does. The desktop volume keys stay within 0..100 and store the value
// at once.
TEST_F(Commands, ADesktopKeyboardsMediaKeysTakeTheRemotePath) {
  DisplayOn();
  for (uint32_t key : {kKeyMediaPlayPause, kKeyMediaStop, kKeyMediaNext, kKeyMediaPrevious}) Key(key);
  EXPECT_EQ(calls, (std::vector<std::string>{"SwitchDisplay off", "PauseMusic", "PauseMusic", "LoadNorRMusic", "Prev"}));
  SetVolume(98);
  Key(kKeyDesktopVolumeUp);
  EXPECT_EQ(app.settings.MusicVolume, 100u);
  EXPECT_EQ(StoredDword(u"MusicVolume"), 100u);
  SetVolume(3);
  Key(kKeyDesktopVolumeDown);
  EXPECT_EQ(StoredDword(u"MusicVolume"), 0u);
}

// Id 0 and ids just beside the known ranges (12, 106, 200, 306, 405) set off no step.
TEST_F(Commands, UnknownIdentifiersDoNothing) {
  for (uint32_t id : {0u, 12u, 106u, 200u, 306u, 405u}) Command(id);
  EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace mivo
