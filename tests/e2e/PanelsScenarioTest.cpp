// The menu that More opens and the About screen, end to end: the program on a simulated device at
// 480 × 800 with the debug log on, driven by taps and waits, watched through `dump` (screen, sub,
// songs, panel) and the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MivoProcess.h"
#include "ScreenPositions.h"
#include "support/QuietWav.h"

namespace mivo {
namespace {

using test::DumpValue;
using test::MivoDevice;

using test::kAboutCloseButton;
using test::kAboutEntry;
using test::kAlbumsTab;
using test::kMoreTab;
using test::kQuitEntry;
using test::kRefreshEntry;

// Fixture with two albums, A with two quiet songs and B with one, so the library starts at three
// songs. SetUp runs the program once to get past the first-run notices and only then turns the
// debug log on, which Logged and LoggedStarting read; a failed first run stops the test before its
// body.
class PanelsScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* song : {"A/1.wav", "A/2.wav", "B/1.wav"}) Song(song);
    ASSERT_EQ(device.RunScript("quit\n").exitCode, 0);  // past the first-run notices
    test::TurnDebugOn(device);
  }
  std::filesystem::path Music() const { return device.Device() / "fs" / "My Documents" / "My Music"; }
  void Song(const std::string& path) const { device.AddQuietSong(path); }
  std::vector<std::string> Run(const std::string& script) { return test::ScenarioDumps(device, script); }
  // Logged needs a whole log message to match exactly; LoggedStarting matches a prefix, for
  // messages that end in varying values.
  bool Logged(const std::string& message) const {
    const std::vector<std::string> log = test::LogMessages(device);
    return std::find(log.begin(), log.end(), message) != log.end();
  }
  bool LoggedStarting(const std::string& start) const {
    const std::vector<std::string> log = test::LogMessages(device);
    return std::any_of(log.begin(), log.end(), [&](const std::string& line) { return line.starts_with(start); });
  }
  MivoDevice device;
};

// Traced through the dumps: the Albums tab shows screen 3, More opens panel 1, About goes to
// screen 7 with panel 2, and its close button returns to screen 3 with sub 1 and no panel.
TEST_F(PanelsScenario, AboutFromTheMenuShowsTheNoticeAndItsCloseButtonReturnsToTheListShownBefore) {
  const auto dumps = Run(std::string("wait 300\ntap ") + kAlbumsTab + "\nwait 500\ntap " + kMoreTab +
                         "\nwait 200\ndump\ntap " + kAboutEntry + "\nwait 500\ndump\ntap " + kAboutCloseButton +
                         "\nwait 500\ndump\nquit\n");
  ASSERT_EQ(dumps.size(), 3u);
  EXPECT_EQ(DumpValue(dumps[0], "panel"), "1") << dumps[0];
  EXPECT_EQ(DumpValue(dumps[0], "screen"), "3");
  EXPECT_EQ(DumpValue(dumps[1], "screen"), "7") << dumps[1];
  EXPECT_EQ(DumpValue(dumps[1], "panel"), "2");
  EXPECT_EQ(DumpValue(dumps[2], "screen"), "3") << dumps[2];
  EXPECT_EQ(DumpValue(dumps[2], "sub"), "1") << "the albums, as they were left";
  EXPECT_EQ(DumpValue(dumps[2], "panel"), "0");
  EXPECT_TRUE(LoggedStarting("ABOUT maxClipY="));
  EXPECT_TRUE(Logged("STATE_ABOUT pressed 2"));
  EXPECT_TRUE(Logged("TakeAboutAction 2"));
}

// The copy runs while the program is up, so the first dump still counts three songs and only the
// Refresh entry brings the count to four.
TEST_F(PanelsScenario, RefreshFindsASongCopiedIntoTheLibraryAfterStartUp) {
  test::WriteFile(device.dir / "new.wav", test::QuietWav(200));
  // Single quotes keep the cp arguments whole, since the library path holds "My Documents" with a
  // space.
  const std::string copy = "run cp '" + (device.dir / "new.wav").string() + "' '" + (Music() / "B" / "2.wav").string() + "'\n";
  const auto dumps = Run(std::string("wait 300\ndump\n") + copy + "tap " + kMoreTab + "\nwait 200\ntap " +
                         kRefreshEntry + "\nwait 500\ndump\nquit\n");
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_EQ(DumpValue(dumps[0], "songs"), "3") << dumps[0];
  EXPECT_EQ(DumpValue(dumps[1], "songs"), "4") << dumps[1];
  EXPECT_EQ(DumpValue(dumps[1], "panel"), "0");
}

// The script has no quit of its own, so the menu's Quit entry has to end the program for the exit
// code to be 0.
TEST_F(PanelsScenario, QuitFromTheMenuClosesTheProgramInItsUsualOrder) {
  const test::ProcessResult run =
      device.RunScript(std::string("wait 300\ntap ") + kMoreTab + "\nwait 200\ntap " + kQuitEntry + "\nwait 500\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> log = test::LogMessages(device);
  // Checked first because back() on an empty vector is undefined.
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "quit");
  EXPECT_TRUE(Logged("Closing 10"));
}

}  // namespace
}  // namespace mivo
