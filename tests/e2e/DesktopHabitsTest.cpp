// A desktop's habits on the library screens, end to end: Escape goes back and the mouse wheel
// scrolls the list under the pointer, watched through `dump` (screen, sub, offset).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MivoProcess.h"
#include "platform/Message.h"

namespace mivo {
namespace {

using test::DumpValue;
using test::MivoDevice;

class DesktopHabits : public ::testing::Test {
 protected:
  void Song(const std::string& path) { device.AddQuietSong(path); }
  std::vector<std::string> Run(const std::string& script) { return test::ScenarioDumps(device, script); }
  // A scenario line turning the wheel by `notches` (positive away from the user) at (x, y).
  static std::string Wheel(int notches, int x, int y) {
    return "post 0x20A " + std::to_string(platform::MakeWheelParam(notches * platform::kWheelDelta)) + " " +
           std::to_string(platform::MakePointParam(x, y)) + "\n";
  }
  MivoDevice device;
};

constexpr const char* kEscape = "key down 0x1B\nkey up 0x1B\n";

TEST_F(DesktopHabits, EscapeLeavesNowPlayingAndGoesUpTheListsUntilTheirTop) {
  for (const char* song : {"A/1.wav", "A/2.wav", "B/1.wav"}) Song(song);
  const auto dumps = Run(std::string("wait 300\ntap 337 760\nwait 200\n") +  // the Albums tab
                         "tap 200 210\nwait 200\n" + kEscape + "wait 100\ndump\n" +  // an album, and back
                         kEscape + "wait 100\ndump\n" +                             // at the top: stays
                         "tap 200 210\nwait 200\ntap 200 258\nwait 200\ndump\n" +   // its second song plays
                         kEscape + "wait 200\ndump\nquit\n");
  ASSERT_EQ(dumps.size(), 4u);
  EXPECT_EQ(DumpValue(dumps[0], "screen"), "3") << dumps[0];
  EXPECT_EQ(DumpValue(dumps[0], "sub"), "1") << "the albums again: " << dumps[0];
  EXPECT_EQ(DumpValue(dumps[1], "screen"), "3") << dumps[1];
  EXPECT_EQ(DumpValue(dumps[1], "sub"), "1") << dumps[1];
  EXPECT_EQ(DumpValue(dumps[2], "screen"), "4") << dumps[2];
  EXPECT_EQ(DumpValue(dumps[3], "screen"), "3") << "Now Playing's back action: " << dumps[3];
  EXPECT_EQ(DumpValue(dumps[3], "paused"), "0") << "the song plays on: " << dumps[3];
}

TEST_F(DesktopHabits, TheWheelGlidesTheListUnderThePointerOnly) {
  for (int i = 0; i < 200; ++i) Song("Many/" + std::to_string(1000 + i) + ".wav");
  // Rows of 60 (three a notch): two notches towards the user carry the list about 360 pixels.
  const auto dumps = Run("wait 300\n" + Wheel(-2, 200, 400) + "wait 3000\ndump\n" +
                         Wheel(-1, 200, 760) + "wait 3000\ndump\n" +  // over the bottom bar: nothing
                         Wheel(1, 200, 400) + "wait 3000\ndump\n" +   // one back up
                         Wheel(5, 200, 400) + "wait 3000\ndump\nquit\n");  // past the top: springs back
  ASSERT_EQ(dumps.size(), 4u);
  const int down = std::stoi(DumpValue(dumps[0], "offset"));
  EXPECT_LE(down, -300) << dumps[0];
  EXPECT_GE(down, -360) << dumps[0];
  EXPECT_EQ(DumpValue(dumps[1], "offset"), DumpValue(dumps[0], "offset")) << dumps[1];
  const int up = std::stoi(DumpValue(dumps[2], "offset"));
  EXPECT_GT(up, down + 150) << dumps[2];
  EXPECT_LT(up, 0) << dumps[2];
  EXPECT_EQ(DumpValue(dumps[3], "offset"), "0") << dumps[3];
}

}  // namespace
}  // namespace mivo
