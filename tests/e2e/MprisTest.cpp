// The MPRIS plug-in end to end: the player registered with `-RegServer`, run on a desktop-like
// simulated device under a private session bus (dbus-run-session), and driven by playerctl from its
// scenario while busctl watches the bus.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "MivoProcess.h"

namespace mivo {
namespace {

using test::MivoDevice;

bool Installed(const char* program) { return std::filesystem::exists(program); }

// An MP3 of `seconds` at 32 kbit/s (silent frames) behind an ID3v2.3 tag with title, artist and album.
std::string TaggedMp3(const std::string& title, const std::string& artist, const std::string& album, int seconds) {
  auto frame = [](const std::string& id, const std::string& text) {
    const std::string content = std::string(1, '\0') + text;  // ISO-8859-1
    const size_t size = content.size();
    return id + std::string{char(size >> 24), char(size >> 16), char(size >> 8), char(size)} + std::string(2, '\0') +
           content;
  };
  const std::string frames = frame("TIT2", title) + frame("TPE1", artist) + frame("TALB", album);
  const size_t size = frames.size();
  std::string tag = "ID3" + std::string{3, 0, 0} +
                    std::string{char((size >> 21) & 0x7F), char((size >> 14) & 0x7F), char((size >> 7) & 0x7F),
                                char(size & 0x7F)} +
                    frames;
  // MPEG-1 Layer III, 32 kbit/s, 44.1 kHz, mono: 104 bytes a frame, 4000 bytes a second.
  std::string audioFrame(104, '\0');
  audioFrame[0] = char(0xFF);
  audioFrame[1] = char(0xFB);
  audioFrame[2] = char(0x10);
  audioFrame[3] = char(0xC0);
  std::string audio;
  while (audio.size() < size_t(seconds) * 4000) audio += audioFrame;
  return tag + audio;
}

std::vector<std::string> Lines(const std::string& text, const std::string& containing) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);)
    if (line.find(containing) != std::string::npos) lines.push_back(line);
  return lines;
}

std::string Value(const std::string& dump, const std::string& key) {
  if (key == "current") {
    const size_t at = dump.find(" current=");
    return at == std::string::npos ? "" : dump.substr(at + 9);
  }
  return test::DumpValue(dump, key);
}

TEST(Mpris, PlayerctlDrivesThePlayerOnAPrivateSessionBus) {
  if (!Installed("/usr/bin/dbus-run-session") || !Installed("/usr/bin/playerctl") || !Installed("/usr/bin/busctl"))
    GTEST_SKIP() << "dbus-run-session, playerctl and busctl are needed (scripts/setup.sh installs them)";
  MivoDevice device;
  const std::filesystem::path music = device.Device() / "fs" / "My Documents" / "My Music" / "Band";
  test::WriteFile(music / "1.mp3", TaggedMp3("First Song", "The Band", "The Album", 100));
  test::WriteFile(music / "2.mp3", TaggedMp3("Second Song", "The Band", "The Album", 100));
  // A desktop: its audio device counts as connected, so the plug-ins are loaded without a headset.
  test::WriteFile(device.Device() / "device.ini", "desktop = 1\n");

  ASSERT_EQ(device.Run({"-RegServer"}).exitCode, 0);
  const std::string machineHive = test::ReadFile(device.Hive("HKEY_LOCAL_MACHINE.reg"));
  EXPECT_NE(machineHive.find("AVRCP"), std::string::npos);
  EXPECT_NE(machineHive.find("mivo-mpris.so"), std::string::npos);

  const std::string monitor = (device.dir / "busctl.txt").string();
  const std::string playerctl = "playerctl -p mivo ";
  device.launcher = {"/usr/bin/dbus-run-session", "--"};
  const test::ProcessResult result = device.RunScript(
      "wait 100\n"
      "run timeout 20 busctl --user monitor org.mpris.MediaPlayer2.mivo > '" + monitor + "' 2>&1 &\n"
      "run sleep 1\n" +
      "run " + playerctl + "play-pause\nwait 100\ndump\n" +
      "run " + playerctl + "metadata --format 'META {{xesam:title}}|{{xesam:artist}}|{{xesam:album}}'\n" +
      "run " + playerctl + "next\nwait 100\ndump\n" +
      "run " + playerctl + "previous\nwait 100\ndump\n" +
      "run " + playerctl + "play-pause\nwait 100\ndump\n" +
      "run " + playerctl + "volume 0.5\nwait 100\ndump\n" +
      "run sleep 1\nquit\n");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::vector<std::string> dumps = Lines(result.out, "queue_count=");
  ASSERT_EQ(dumps.size(), 5u) << result.out << result.err;

  // Play: a song plays, and playerctl reads its tags.
  EXPECT_EQ(Value(dumps[0], "paused"), "0");
  const std::string first = Value(dumps[0], "current");
  ASSERT_FALSE(first.empty());
  const std::vector<std::string> meta = Lines(result.out, "META ");
  ASSERT_EQ(meta.size(), 1u) << result.out;
  const std::string firstTitle = first.find("1.mp3") != std::string::npos ? "First Song" : "Second Song";
  EXPECT_EQ(meta[0], "META " + firstTitle + "|The Band|The Album");
  // Next and previous move through the queue; play-pause pauses; the volume is set.
  EXPECT_NE(Value(dumps[1], "current"), first);
  EXPECT_EQ(Value(dumps[2], "current"), first);
  EXPECT_EQ(Value(dumps[3], "paused"), "1");
  EXPECT_EQ(Value(dumps[4], "volume"), "50");

  // The song's change was announced on the bus.
  std::string watched;
  for (int i = 0; i < 200 && watched.find("Second Song") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    watched = test::ReadFile(monitor);
  }
  EXPECT_NE(watched.find("Member=PropertiesChanged"), std::string::npos) << watched;
  EXPECT_NE(watched.find(first.find("1.mp3") != std::string::npos ? "Second Song" : "First Song"), std::string::npos)
      << watched;
}

}  // namespace
}  // namespace mivo
