// Calls and the status bar end to end: the program on a simulated device plays a library of long
// quiet songs, the simulated phone rings, dials, connects and drops calls, the battery and the
// status notices change, and the dump lines, the log and the shots show what became of the music
// and the bar.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "MivoProcess.h"
#include "support/DecodedPng.h"

namespace mivo {
namespace {

using test::MivoDevice;

// A PCM file of 8-bit mono samples at 1 Hz: 200 bytes of sound last 200 s.
std::string LongQuietWav() {
  auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto le16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  std::string format = le16(1) + le16(1) + le32(1) + le32(1) + le16(1) + le16(8);
  return "RIFF" + le32(4 + 8 + 16 + 8 + 200) + "WAVE" + "fmt " + le32(16) + format + "data" + le32(200) +
         std::string(200, '\x80');
}

// The values of one key in each dump line, in order.
std::string Values(const std::string& out, const std::string& key) {
  std::istringstream lines(out);
  std::string values;
  for (std::string line; std::getline(lines, line);)
    if (line.find("queue_count=") != std::string::npos) values += test::DumpValue(line, key);
  return values;
}

class PhoneScenario : public testing::Test {
 protected:
  PhoneScenario() {
    for (const char* song : {"A/1.wav", "A/2.wav", "B/1.wav"})
      test::WriteFile(device.Device() / "fs" / "My Documents" / "My Music" / song, LongQuietWav());
    EXPECT_EQ(device.RunScript("quit\n").exitCode, 0);  // the first run writes the defaults
  }

  // Sets one stored setting, as written in the hive ("hex:01"); one the first run did not write is
  // added.
  void Set(const std::string& name, const std::string& value) {
    const std::filesystem::path hive = device.Hive("HKEY_CURRENT_USER.reg");
    std::string text = test::ReadFile(hive);
    const std::string key = "\"" + name + "\"=";
    const size_t at = text.find(key);
    if (at != std::string::npos) {
      text.replace(at, text.find('\n', at) - at, key + value);
    } else {
      const std::string section = "[HKEY_CURRENT_USER\\Software\\Korvel\\Mivo]\n";
      const size_t end = text.find(section);
      ASSERT_NE(end, std::string::npos);
      text.insert(end + section.size(), key + value + "\n");
    }
    test::WriteFile(hive, text);
  }
  // The phone's state values the simulated device starts with.
  void PhoneState(const std::string& values) {
    test::WriteFile(device.Hive("HKEY_LOCAL_MACHINE.reg"),
                    "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\System\\State\\Phone]\n" + values);
  }
  std::string Run(const std::string& script) {
    test::ProcessResult run = device.RunScript(script + "quit\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.out;
  }
  std::vector<std::string> LogMessages() {
    std::istringstream lines(test::AsciiFromUtf16(test::ReadFile(device.ProgramFile("mivo.log"))));
    std::vector<std::string> messages;
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      messages.push_back(line.substr(line.rfind('\t') + 1));
    }
    return messages;
  }
  test::DecodedPng Shot(const char* name) { return test::DecodePng(test::ReadFile(device.dir / name)); }
  std::string ShotPath(const char* name) { return (device.dir / name).string(); }

  MivoDevice device;
};

TEST_F(PhoneScenario, ACallThatRingsAndIsRejectedPausesAndTheMusicPlaysAgainTwoAndAHalfSecondsLater) {
  const std::string out = Run(
      "command 101\ndump\n"                      // play
      "call offer 7 voice\ndump\n"               // rings: paused, the player out of the way
      "call drop 7\nwait 2499\ndump\nwait 1\ndump\n");
  EXPECT_EQ(Values(out, "paused"), "0110") << out;
  EXPECT_EQ(Values(out, "minimized"), "0111") << "the user brings the window back";
  EXPECT_EQ(Values(out, "call"), "0000");
}

TEST_F(PhoneScenario, MusicPausedBeforeTheCallStaysPaused) {
  const std::string out = Run("call offer 7 voice\ncall connect 7\ndump\ncall drop 7\nwait 5000\ndump\n");
  EXPECT_EQ(Values(out, "paused"), "11") << out;
  EXPECT_EQ(Values(out, "call"), "10");
}

TEST_F(PhoneScenario, AWaitingCallsEndResumesOnlyWhenTheOtherHasEndedToo) {
  const std::string out = Run(
      "command 101\n"
      "call offer 1 voice\ncall connect 1\ndump\n"
      "call offer 2 voice\ncall connect 2\ncall drop 1\nwait 5000\ndump\n"
      "call drop 2\nwait 2500\ndump\n");
  EXPECT_EQ(Values(out, "call"), "110") << out;
  EXPECT_EQ(Values(out, "paused"), "110") << out;
}

TEST_F(PhoneScenario, AnOutgoingCallCancelledBeforeItConnectsResumes) {
  const std::string out = Run("command 101\ncall dial 5\ndump\ncall drop 5\nwait 2500\ndump\n");
  EXPECT_EQ(Values(out, "paused"), "10") << out;
}

TEST_F(PhoneScenario, ResumeAfterCallOffKeepsTheMusicPaused) {
  Set("ResumeAfterCall", "hex:00");
  const std::string out = Run("command 101\ncall offer 7 voice\ncall drop 7\nwait 5000\ndump\n");
  EXPECT_EQ(Values(out, "paused"), "1") << out;
}

TEST_F(PhoneScenario, ADataCallsEndRestartsTheTelephonyAndResumesNothing) {
  Set("DebugOn", "hex:01");
  const std::string out = Run(
      "command 101\ncall offer 9 data\ndump\ncall drop 9\nwait 5000\ndump\n"
      // The lines are open again: a voice call still pauses.
      "command 101\ncall offer 10 voice\ndump\n");
  EXPECT_EQ(Values(out, "paused"), "111") << out;
  std::vector<std::string> tapi;
  for (const std::string& line : LogMessages())
    if (line.starts_with("TAPI") || line.starts_with("prev play")) tapi.push_back(line);
  EXPECT_EQ(tapi, (std::vector<std::string>{"TAPI: Initialized version 0x20000", "prev play 1",
                                            "TAPI: IsVoiceCall=0x0 MediaMode=0x10", "TAPI: Initialized version 0x20000",
                                            "prev play 1"}));
}

TEST_F(PhoneScenario, AHeadsetThatGoesAwayPausesAndComingBackStartsNothing) {
  const std::string out = Run(
      "command 101\n"
      "post 0x804F 0 0\ndump\n"  // no headset before: nothing to pause
      "post 0x804F 1 0\npost 0x804F 0 0\ndump\n"
      "post 0x804F 1 0\ndump\n");
  EXPECT_EQ(Values(out, "paused"), "011") << out;
}

// The status bar at 480 × 800 (layout shift 1): signal bar i at x = 2 + 8i, 6 wide; a full bar of
// four reaches up to y = 8, the fifth to y = 4; stubs start at y = 22. The battery gauge starts at
// x = 444, from y = 10 to 21.
TEST_F(PhoneScenario, TheStatusBarShowsTheSignalAndTheBatteryGaugeColours) {
  PhoneState("\"Signal Strength Raw\"=dword:0000005e\n");  // 94: four bars
  Run("battery 15 0\nwait 100\nshot " + ShotPath("low.png") +
      "\npost 0x800A 95 0\nbattery 15 1\nwait 100\nshot " + ShotPath("charging.png") +
      "\nbattery 60 0\nwait 100\nshot " + ShotPath("normal.png") + "\n");
  const test::DecodedPng low = Shot("low.png"), charging = Shot("charging.png"), normal = Shot("normal.png");
  ASSERT_EQ(low.width, 480);
  ASSERT_EQ(charging.width, 480);
  ASSERT_EQ(normal.width, 480);
  auto lit = [](const std::vector<uint8_t>& p) { return p[0] > 150 && p[1] > 150 && p[2] > 150; };
  EXPECT_TRUE(lit(low.Pixel(2 + 3 * 8 + 2, 9))) << "the fourth bar is full";
  EXPECT_FALSE(lit(low.Pixel(2 + 4 * 8 + 2, 20))) << "94: the fifth is a stub";
  EXPECT_TRUE(lit(low.Pixel(2 + 4 * 8 + 2, 23)));
  EXPECT_TRUE(lit(charging.Pixel(2 + 4 * 8 + 2, 20))) << "95: five bars";

  const std::vector<uint8_t> red = low.Pixel(446, 16), green = charging.Pixel(446, 16), grey = normal.Pixel(446, 16);
  EXPECT_GT(red[0], 150);
  EXPECT_LT(red[1], 40);
  EXPECT_LT(red[2], 40);
  EXPECT_LT(green[0], 40);
  EXPECT_GT(green[1], 150);
  EXPECT_LT(green[2], 60);
  EXPECT_TRUE(lit(grey)) << "above 20 % the gauge is light grey";
}

TEST_F(PhoneScenario, OtherProgramsReachTheSimulatedPhone) {
  Set("DebugOn", "hex:01");
  pid_t pid = device.StartRunning("run-out", "run-err");
  ASSERT_GT(pid, 0);
  EXPECT_EQ(device.PostTo("Mivo Simulator", 0x500, 7, 1), 0);  // a voice call rings
  bool rang = false;
  for (int i = 0; i < 1000 && !rang; ++i) {
    for (const std::string& line : LogMessages()) rang = rang || line == "prev play 0";
    if (!rang) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(rang);
  EXPECT_EQ(device.Post(0x0010), 0);  // WM_CLOSE
  EXPECT_EQ(MivoDevice::Wait(pid), 0);
}

}  // namespace
}  // namespace mivo
