// The library screens with the mouse, end to end: the program on a simulated device at 480 × 800,
// driven by taps, drags and waits, watched through `dump` (screen, sub, rows, offset, queue, current).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MivoProcess.h"
#include "ScreenPositions.h"

namespace mivo {
namespace {

using test::DumpValue;
using test::MivoDevice;

// The current song's path, last on the line (it may hold spaces).
std::string Current(const std::string& dump) {
  const size_t at = dump.find(" current=");
  return at == std::string::npos ? "" : dump.substr(at + 9);
}

class ScreensScenario : public ::testing::Test {
 protected:
  void Song(const std::string& path) { device.AddQuietSong(path); }
  std::vector<std::string> Run(const std::string& script) { return test::ScenarioDumps(device, script); }
  MivoDevice device;
};

using test::kAlbumsTab;
using test::kMoreTab;
using test::kSetLibraryEntry;
using test::kSongsTab;

TEST_F(ScreensScenario, AnAlbumsSecondSongPlaysWithTheAlbumAsTheQueue) {
  for (const char* song : {"A/1.wav", "A/2.wav", "A/3.wav", "B/1.wav", "B/2.wav", "C/1.wav"}) Song(song);
  const auto dumps = Run(std::string("wait 300\ntap ") + kAlbumsTab + "\nwait 200\ndump\n" +
                         "tap 200 210\nwait 200\ndump\n"   // the first album (under the shuffle row)
                         "tap 200 258\nwait 200\ndump\n"   // its second song (under the shuffle row)
                         "tap 30 75\nwait 200\n"          // the song bar's back button
                         "tap " + kSongsTab + "\nwait 200\ndump\nquit\n");
  ASSERT_EQ(dumps.size(), 4u);
  EXPECT_EQ(DumpValue(dumps[0], "screen"), "3") << dumps[0];
  EXPECT_EQ(DumpValue(dumps[0], "rows"), "4") << "three albums and the album shuffle row";
  EXPECT_EQ(DumpValue(dumps[1], "sub"), "2") << dumps[1];
  EXPECT_EQ(DumpValue(dumps[1], "rows"), "4") << "three songs and the shuffle row";
  EXPECT_EQ(DumpValue(dumps[2], "screen"), "4") << dumps[2];
  EXPECT_EQ(DumpValue(dumps[2], "queue_count"), "3");
  EXPECT_EQ(DumpValue(dumps[2], "queue_index"), "1");
  EXPECT_EQ(DumpValue(dumps[2], "paused"), "0");
  EXPECT_EQ(Current(dumps[2]), "\\My Documents\\My Music\\A\\2.wav");
  EXPECT_EQ(DumpValue(dumps[3], "screen"), "1") << "back on the albums, then the Songs tab";
  EXPECT_EQ(DumpValue(dumps[3], "rows"), "7") << "six songs and the shuffle row";
}

TEST_F(ScreensScenario, AFlingGlidesToTheEndAndTheHeaderStripReturnsToTheTop) {
  for (int i = 0; i < 200; ++i) Song("Many/" + std::to_string(1000 + i) + ".wav");
  std::string fling = "press 200 700\n";
  for (int y = 620; y >= 140; y -= 80) fling += "wait 10\nmove 200 " + std::to_string(y) + "\n";
  fling += "release 200 140\n";
  const auto dumps = Run("wait 300\n" + fling + "wait 100\ndump\nwait 6000\ndump\n"
                         "press 200 60\nrelease 200 60\nwait 2000\ndump\nquit\n");
  ASSERT_EQ(dumps.size(), 3u);
  // 201 rows of 60 in a viewport of 608: the end is at 608 - 152 - 12060.
  EXPECT_LT(std::stoi(DumpValue(dumps[0], "offset")), -560) << "still gliding: " << dumps[0];
  EXPECT_EQ(DumpValue(dumps[1], "offset"), "-11604") << dumps[1];
  EXPECT_EQ(DumpValue(dumps[2], "offset"), "0") << dumps[2];
}

TEST_F(ScreensScenario, AQuickTapAndAStrayingFingerSelectNothing) {
  for (const char* song : {"A/1.wav", "A/2.wav", "A/3.wav"}) Song(song);
  const auto dumps = Run("wait 300\npress 200 258\nwait 50\nrelease 200 258\nwait 100\ndump\n"
                         "press 200 258\nmove 200 278\nmove 200 258\nwait 200\nrelease 200 258\nwait 100\ndump\n"
                         "tap 200 258\nwait 100\ndump\nquit\n");
  ASSERT_EQ(dumps.size(), 3u);
  EXPECT_EQ(DumpValue(dumps[0], "screen"), "1") << dumps[0];
  EXPECT_EQ(DumpValue(dumps[1], "screen"), "1") << dumps[1];
  EXPECT_EQ(DumpValue(dumps[2], "screen"), "4") << "a held tap plays: " << dumps[2];
  EXPECT_EQ(Current(dumps[2]), "\\My Documents\\My Music\\A\\2.wav");
}

TEST_F(ScreensScenario, ChoosingAFolderInTheBrowserMakesItTheLibrary) {
  for (const char* song : {"A/1.wav", "A/2.wav", "A/3.wav", "B/1.wav", "B/2.wav", "C/1.wav"}) Song(song);
  // More, then the menu's Set Library: the browser opens at "\My Documents"; its row "My Music" has
  // subfolders; the arrow opens it.
  const auto dumps = Run(std::string("wait 300\ntap ") + kMoreTab + "\nwait 200\ntap " + kSetLibraryEntry +
                         "\nwait 400\ndump\n" +
                         "tap 460 215\nwait 200\ndump\n"  // the arrow of the first row
                         "tap 100 275\nwait 200\ndump\nquit\n");  // "B", left of its arrow
  ASSERT_EQ(dumps.size(), 3u);
  EXPECT_EQ(DumpValue(dumps[0], "screen"), "6") << dumps[0];
  EXPECT_EQ(DumpValue(dumps[0], "rows"), "1");
  EXPECT_EQ(DumpValue(dumps[1], "rows"), "3") << dumps[1];
  EXPECT_EQ(DumpValue(dumps[2], "screen"), "1") << dumps[2];
  EXPECT_EQ(DumpValue(dumps[2], "songs"), "2");
  EXPECT_EQ(DumpValue(dumps[2], "albums"), "1");
}

}  // namespace
}  // namespace mivo
