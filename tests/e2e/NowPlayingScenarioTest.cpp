// The Now Playing screen end to end: the program on a simulated device, a song started from the
// Songs list, then the seek and volume knobs dragged, the cover turned over to the album's songs and
// one of them played, watched through `dump` (position, volume, overlay, back) and through shots of
// the screen at 480 × 800 and 240 × 320.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MivoProcess.h"
#include "support/DecodedPng.h"

namespace mivo {
namespace {

using test::DumpValue;
using test::MivoDevice;

// Album A holds three songs of 200 s, album B one; the Songs list shows A's first.
class NowPlayingScenario : public testing::Test {
 protected:
  NowPlayingScenario() {
    for (const char* song : {"A/1.wav", "A/2.wav", "A/3.wav", "B/1.wav"}) device.AddQuietSong(song);
  }
  std::vector<std::string> Run(const std::string& script, const std::string& screen = "480x800",
                               const std::string& dpi = "192") {
    test::WriteFile(device.dir / "script.txt", script);
    const test::ProcessResult run =
        device.Run({"--screen", screen, "--dpi", dpi, "--script", (device.dir / "script.txt").string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return test::DumpLines(run.out);
  }
  std::string Shot(const char* name) const { return (device.dir / name).string(); }
  test::DecodedPng Decoded(const char* name) const { return test::DecodePng(test::ReadFile(device.dir / name)); }
  std::string Setting(const std::string& name) const {
    const std::string text = test::ReadFile(device.Hive("HKEY_CURRENT_USER.reg"));
    const size_t at = text.find("\"" + name + "\"=");
    return at == std::string::npos ? "" : text.substr(at, text.find('\n', at) - at);
  }
  MivoDevice device;
};

// The skin's filled bars are blue; the empty ones grey.
bool Blue(const std::vector<uint8_t>& rgb) { return rgb[2] > rgb[0] + 80; }
bool Black(const std::vector<uint8_t>& rgb) { return rgb[0] + rgb[1] + rgb[2] == 0; }

int Position(const std::string& dump) { return std::stoi(DumpValue(dump, "position")); }

// Where things are at 480 × 800 (layout shift 1): the Songs tab and the list's song rows of 60 from
// y 168 (after the shuffle row); the song bar 32..116 with its buttons 60 wide at either end; the
// overlay's seek bar 140..340 on y 138; the control row's Play at 200..280 from y 700 and the volume
// bar 120..360 on y 778; the cover 480 × 480 from y 220; the back's rows of 60 from y 200.
TEST_F(NowPlayingScenario, SeekVolumeAndTheSongsOnTheBackOfTheCover) {
  const auto dumps = Run("wait 300\ntap 143 760\nwait 300\n"
                         "tap 200 258\nwait 500\ndump\n"                   // A/2.wav
                         "tap 450 75\nwait 300\n"                          // the overlay's handle
                         "press 141 138\nwait 100\nmove 190 138\nwait 50\nmove 240 138\nwait 50\n"
                         "release 240 138\nwait 300\ndump\n"               // the seek knob to the middle
                         "press 300 138\nwait 100\nshot " + Shot("held.png") + "\nrelease 300 138\nwait 300\n"
                         "press 312 778\nwait 50\nmove 400 778\nwait 50\nrelease 400 778\nwait 300\ndump\n"
                         "shot " + Shot("overlay.png") + "\n"
                         "tap 240 460\nwait 500\ndump\n"                   // the cover
                         "shot " + Shot("back.png") + "\n"
                         "tap 240 230\nwait 500\ndump\n"                   // the first song on the back
                         "tap 240 600\nwait 500\ndump\nquit\n");           // below the songs
  ASSERT_EQ(dumps.size(), 6u);
  EXPECT_EQ(DumpValue(dumps[0], "screen"), "4") << dumps[0];
  EXPECT_EQ(DumpValue(dumps[0], "duration"), "200");
  EXPECT_EQ(DumpValue(dumps[0], "overlay"), "0");
  EXPECT_EQ(DumpValue(dumps[1], "overlay"), "1") << dumps[1];
  EXPECT_NEAR(Position(dumps[1]), 100, 2) << dumps[1];
  EXPECT_EQ(DumpValue(dumps[1], "volume"), "80");
  EXPECT_EQ(DumpValue(dumps[2], "volume"), "100") << "the knob dragged past the bar's right end";
  EXPECT_NEAR(Position(dumps[2]), 101, 2) << "a press on the seek bar that never moved seeks nowhere";
  EXPECT_EQ(DumpValue(dumps[2], "back"), "0");
  EXPECT_EQ(DumpValue(dumps[3], "back"), "1") << dumps[3];
  EXPECT_EQ(test::DumpValue(dumps[3], "current"), "\\My Documents\\My Music\\A\\2.wav") << "turning plays nothing";
  EXPECT_EQ(DumpValue(dumps[4], "current"), "\\My Documents\\My Music\\A\\1.wav") << dumps[4];
  EXPECT_EQ(DumpValue(dumps[4], "position"), "0");
  EXPECT_EQ(DumpValue(dumps[4], "screen"), "4");
  EXPECT_EQ(DumpValue(dumps[4], "back"), "1") << "the album's songs stay on the back";
  EXPECT_EQ(DumpValue(dumps[5], "back"), "0") << "a tap outside the songs turns the cover back";

  const test::DecodedPng overlay = Decoded("overlay.png");
  ASSERT_EQ(overlay.width, 480);
  ASSERT_EQ(overlay.height, 800);
  EXPECT_TRUE(Blue(overlay.Pixel(190, 138))) << "the seek bar filled to the middle";
  EXPECT_FALSE(Blue(overlay.Pixel(300, 138))) << "and empty after it";
  EXPECT_TRUE(Blue(overlay.Pixel(330, 778))) << "the volume bar filled to its end";
  EXPECT_TRUE(Black(overlay.Pixel(100, 170))) << "the overlay's band";
  const test::DecodedPng held = Decoded("held.png");
  const std::vector<uint8_t> knob = held.Pixel(241, 138), start = held.Pixel(140, 138);
  EXPECT_GT(knob[0] + knob[1] + knob[2], 350) << "a finger resting on the bar leaves the knob at the song";
  EXPECT_LT(start[0] + start[1] + start[2], 350) << "not at the bar's start";
  const test::DecodedPng back = Decoded("back.png");
  ASSERT_EQ(back.width, 480);
  EXPECT_TRUE(Blue(back.Pixel(25, 290))) << "the playing marker on the second row";
  EXPECT_TRUE(Black(back.Pixel(240, 500))) << "no cover under the short list";

  EXPECT_EQ(Setting("MusicVolume"), "\"MusicVolume\"=dword:00000064");
  EXPECT_EQ(Setting("LastShowSlide"), "\"LastShowSlide\"=hex:01");
  const auto again = Run("wait 300\ndump\nquit\n");
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(DumpValue(again[0], "volume"), "100") << again[0];
  EXPECT_EQ(DumpValue(again[0], "overlay"), "1") << "the overlay comes back as it was left";
}

// At 240 × 320 (layout shift 0) with the skin's pictures at their own size: the Songs tab at
// (70, 300), song rows of 30 from y 84; the song bar 16..58, the seek bar 20..220 on y 69, the volume bar
// 0..240 from y 300, the cover from y 60; the back's rows of 30 from y 100.
TEST_F(NowPlayingScenario, TheSameOnASmallScreen) {
  const auto dumps = Run("wait 300\ntap 70 300\nwait 300\n"
                         "tap 100 129\nwait 500\ndump\n"
                         "tap 230 37\nwait 300\n"
                         "press 21 69\nwait 100\nmove 80 69\nwait 50\nmove 120 69\nwait 50\n"
                         "release 120 69\nwait 300\ndump\n"
                         "press 192 306\nwait 50\nmove 250 306\nwait 50\nrelease 250 306\nwait 300\ndump\n"
                         "shot " + Shot("small.png") + "\n"
                         "tap 120 180\nwait 500\ndump\n"
                         "shot " + Shot("small-back.png") + "\n"
                         "tap 120 112\nwait 500\ndump\nquit\n",
                         "240x320", "96");
  ASSERT_EQ(dumps.size(), 5u);
  EXPECT_EQ(DumpValue(dumps[0], "current"), "\\My Documents\\My Music\\A\\2.wav") << dumps[0];
  EXPECT_NEAR(Position(dumps[1]), 100, 2) << dumps[1];
  EXPECT_EQ(DumpValue(dumps[2], "volume"), "100") << dumps[2];
  EXPECT_EQ(DumpValue(dumps[3], "back"), "1") << dumps[3];
  EXPECT_EQ(DumpValue(dumps[4], "current"), "\\My Documents\\My Music\\A\\1.wav") << dumps[4];
  const test::DecodedPng shot = Decoded("small.png");
  ASSERT_EQ(shot.width, 240);
  ASSERT_EQ(shot.height, 320);
  EXPECT_TRUE(Blue(shot.Pixel(100, 69))) << "the seek bar filled to the middle";
  EXPECT_FALSE(Blue(shot.Pixel(170, 69)));
  EXPECT_EQ(Decoded("small-back.png").width, 240);
}

// The strip right of the cover plays the next album; the song bar's left button goes back to the
// list the song was started from; a tap on the screen outside the cover hides the song bar and shows
// the tab bar, whose tabs then work.
TEST_F(NowPlayingScenario, NextAlbumBackButtonAndTheTabBarInPlaceOfTheSongBar) {
  const auto dumps = Run("wait 300\ntap 143 760\nwait 300\ntap 200 258\nwait 500\n"
                         "tap 450 460\nwait 500\ndump\n"        // the strip right of the cover
                         "tap 30 75\nwait 300\ndump\n"          // back
                         "tap 200 258\nwait 500\n"
                         "tap 240 760\nwait 300\ndump\n"        // play/pause: the song pauses
                         "tap 240 160\nwait 600\n"              // above the cover: the tab bar comes
                         "tap 240 760\nwait 300\ndump\n"        // now the Artists tab, not Play
                         "quit\n");
  ASSERT_EQ(dumps.size(), 4u);
  EXPECT_EQ(DumpValue(dumps[0], "current"), "\\My Documents\\My Music\\B\\1.wav") << "the next album";
  EXPECT_EQ(DumpValue(dumps[0], "back"), "0");
  EXPECT_EQ(DumpValue(dumps[1], "screen"), "1") << dumps[1];
  EXPECT_EQ(DumpValue(dumps[2], "screen"), "4") << dumps[2];
  EXPECT_EQ(DumpValue(dumps[2], "paused"), "1");
  EXPECT_EQ(DumpValue(dumps[3], "screen"), "2") << dumps[3];
  EXPECT_EQ(DumpValue(dumps[3], "paused"), "1");
}

// Without the soft keys the song bar has no control row: Play's place takes no touch. With the volume
// at 0 no filled volume bar is drawn.
TEST_F(NowPlayingScenario, NoSoftKeyAndVolumeZero) {
  Run("wait 100\nquit\n");
  test::SetSetting(device, "MusicVolume", "dword:00000000");
  const auto dumps = Run("wait 300\ntap 143 760\nwait 300\ntap 200 258\nwait 500\n"
                         "shot " + Shot("volume0.png") + "\nquit\n");
  ASSERT_EQ(dumps.size(), 0u);
  const test::DecodedPng volume0 = Decoded("volume0.png");
  ASSERT_EQ(volume0.width, 480);
  for (int x : {125, 200, 300, 355}) EXPECT_FALSE(Blue(volume0.Pixel(x, 778))) << x;

  test::SetSetting(device, "NoSoftKey", "hex:01");
  const auto noSoftKey = Run("wait 300\ntap 143 760\nwait 300\ntap 200 258\nwait 500\n"
                             "tap 240 740\nwait 300\ndump\nshot " + Shot("nosoftkey.png") + "\nquit\n");
  ASSERT_EQ(noSoftKey.size(), 1u);
  EXPECT_EQ(DumpValue(noSoftKey[0], "paused"), "0") << "no Play button to press: " << noSoftKey[0];
  const test::DecodedPng shot = Decoded("nosoftkey.png");
  ASSERT_EQ(shot.width, 480);
  EXPECT_FALSE(Black(shot.Pixel(240, 200))) << "the cover right under the song bar";
}

// A song of no length shows an empty seek bar, its knob at the start, and a drag on it seeks nothing.
TEST(NowPlayingOfNoLength, ShowsAnEmptySeekBar) {
  MivoDevice device;
  test::WriteFile(device.Device() / "fs" / "My Documents" / "My Music" / "Z" / "zero.wav", test::QuietWav(0));
  test::WriteFile(device.dir / "script.txt",
                  "wait 300\ntap 143 760\nwait 300\ntap 200 138\nwait 500\ntap 450 75\nwait 300\n"
                  "press 141 138\nwait 100\nmove 240 138\nwait 50\nrelease 240 138\nwait 300\ndump\n"
                  "shot " + (device.dir / "zero.png").string() + "\nquit\n");
  const test::ProcessResult run = device.Run({"--script", (device.dir / "script.txt").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto zero = test::DumpLines(run.out);
  ASSERT_EQ(zero.size(), 1u);
  EXPECT_EQ(DumpValue(zero[0], "duration"), "0") << zero[0];
  EXPECT_LT(Position(zero[0]), 3) << "the player's own seconds, no jump";
  EXPECT_EQ(DumpValue(zero[0], "current"), "\\My Documents\\My Music\\Z\\zero.wav");
  const test::DecodedPng empty = test::DecodePng(test::ReadFile(device.dir / "zero.png"));
  ASSERT_EQ(empty.width, 480);
  for (int x : {160, 240, 330}) EXPECT_FALSE(Blue(empty.Pixel(x, 138))) << x;
  const std::vector<uint8_t> knob = empty.Pixel(140, 138);
  EXPECT_GT(knob[0] + knob[1] + knob[2], 600) << "the white knob at the bar's start";
}

}  // namespace
}  // namespace mivo
