// Power, shake and the system volume end to end: the program on a simulated device with the
// accelerometer plays long quiet songs on the manual clock while the scenario moves the battery,
// the power state, the tilt and light sensors and the phone's sound settings; the dump lines, the
// log and the hives show what became of the display, the songs and the volumes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MivoProcess.h"

namespace mivo {
namespace {

using test::MivoDevice;

// The values of one key in each dump line, in order.
std::string Values(const std::string& out, const std::string& key) {
  std::string values;
  for (const std::string& line : test::DumpLines(out)) values += test::DumpValue(line, key) + ",";
  return values;
}

class PowerSensorsScenario : public testing::Test {
 protected:
  PowerSensorsScenario() {
    test::WriteFile(device.Device() / "device.ini", "accelerometer = 1\n");
    for (const char* song : {"A/1.wav", "A/2.wav", "A/3.wav", "A/4.wav"}) device.AddQuietSong(song);
    EXPECT_EQ(device.RunScript("quit\n").exitCode, 0);  // the first run writes the defaults
    test::TurnDebugOn(device);
  }

  // Adds settings the first run did not write, as written in the hive ("hex:01").
  void Add(const std::string& values) {
    test::ReplaceInFile(device.Hive("HKEY_CURRENT_USER.reg"), "[HKEY_CURRENT_USER\\Software\\Korvel\\Mivo]\n",
                        "[HKEY_CURRENT_USER\\Software\\Korvel\\Mivo]\n" + values);
  }
  void Machine(const std::string& text) {
    const std::filesystem::path hive = device.Hive("HKEY_LOCAL_MACHINE.reg");
    test::WriteFile(hive, test::ReadFile(hive) + "\n" + text);
  }
  std::string Run(const std::string& script) {
    test::ProcessResult run = device.RunScript(script + "quit\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.out;
  }
  bool Logged(const std::string& message) {
    std::vector<std::string> messages = test::LogMessages(device);
    return std::find(messages.begin(), messages.end(), message) != messages.end();
  }

  MivoDevice device;
};

// ---- The display ----

TEST_F(PowerSensorsScenario, OnBatteryThePlayingDisplayGoesDarkTwentyFiveSecondsAfterTheLastTouch) {
  // The key is pressed 1000 ms into the song, so the first dump falls 24990 ms after that last
  // touch (display 1) and the second 25010 ms after it (display 0): the limit lies between the
  // two.
  const std::string out = Run("command 101\nwait 1000\nkey down 0x41\nkey up 0x41\nwait 24990\ndump\nwait 20\ndump\n");
  EXPECT_EQ(Values(out, "display"), "1,0,") << out;
  EXPECT_TRUE(Logged("Off LCD 4"));
}

TEST_F(PowerSensorsScenario, WhilePausedTheDisplayStaysOn) {
  // Nothing is played here, so a full minute with no touch still leaves the display on.
  const std::string out = Run("wait 60000\ndump\n");
  EXPECT_EQ(Values(out, "display"), "1,") << out;
}

// One mains case: the ACOffLCD value stored before the run, the battery line that starts the
// scenario, and the display value expected in the single dump.
struct MainsCase {
  const char* name;
  const char* acOffLcd;  // as written in the hive
  const char* battery;  // the battery line
  const char* display;  // after a minute of music
};

class MainsPower : public PowerSensorsScenario, public testing::WithParamInterface<MainsCase> {};

TEST_P(MainsPower, DecidesWhetherTheDisplayGoesDark) {
  // The setting is stored before the run so that it is read at start-up; the battery line comes
  // before the song starts, as the first line of the scenario.
  test::SetSetting(device, "ACOffLCD", GetParam().acOffLcd);
  const std::string out = Run(std::string(GetParam().battery) + "\ncommand 101\nwait 1000\nkey down 0x41\nwait 60000\ndump\n");
  EXPECT_EQ(Values(out, "display"), GetParam().display) << out;
}

// The names read on: with 00 a charging device keeps the display lit, with 0a it darkens, and a
// battery line of 100 keeps it lit even with 0a.
INSTANTIATE_TEST_SUITE_P(
    Cases, MainsPower,
    testing::Values(MainsCase{"ChargingWithoutACOffLCD", "hex:00", "battery 50 1", "1,"},
                    MainsCase{"ChargingWithACOffLCD", "hex:0a", "battery 50 1", "0,"},
                    MainsCase{"FullOnMainsNeverDark", "hex:0a", "battery 100 1", "1,"}),
    [](const testing::TestParamInfo<MainsCase>& info) { return std::string(info.param.name); });

TEST_F(PowerSensorsScenario, ATouchOrAKeyLightsADarkDisplay) {
  // The toggle key darkens the display (0), a tap lights it (1), and after a second toggle a key
  // press lights it again (1).
  const std::string out = Run("key down 0xC3\nkey up 0xC3\ndump\ntap 240 700\ndump\n"
                              "key down 0xC3\nkey up 0xC3\nkey down 0x41\ndump\n");
  EXPECT_EQ(Values(out, "display"), "0,1,1,") << out;
}

TEST_F(PowerSensorsScenario, TheToggleKeyTwiceBringsTheDisplayBack) {
  // No touch comes between the two presses of the toggle key, so the second press alone must light
  // the display.
  const std::string out = Run("key down 0xC3\nkey up 0xC3\ndump\nkey down 0xC3\nkey up 0xC3\ndump\n");
  EXPECT_EQ(Values(out, "display"), "0,1,") << out;
}

TEST_F(PowerSensorsScenario, ThePowerStatesOfTheSystemDarkenAndLightTheDisplay) {
  // The four states are expected to give dark, lit, dark, lit; the log prints the first state
  // without its leading zeros.
  const std::string out = Run("power state 0x00100000\ndump\npower state 0x10000000\ndump\n"
                              "power state 0x00400000\ndump\npower state 0x12010000\ndump\n");
  EXPECT_EQ(Values(out, "display"), "0,1,0,1,") << out;
  EXPECT_TRUE(Logged("Power State: 0x100000 LCD 0"));
  EXPECT_TRUE(Logged("LCD ON"));
}

// One timeouts case: the value lines added under the Timeouts section of the machine hive, and the
// log message expected from them.
struct TimeoutCase {
  const char* values;
  const char* logged;
};

class SuspendTimeouts : public PowerSensorsScenario, public testing::WithParamInterface<TimeoutCase> {};

TEST_P(SuspendTimeouts, GiveTheIdleResetPeriod) {
  // The section is appended to the machine hive before the run, so that start-up reads it; Run("")
  // then sends only quit.
  Machine(std::string("[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Power\\Timeouts]\n") +
          GetParam().values);
  Run("");
  EXPECT_TRUE(Logged(GetParam().logged));
}

// In the second case the timeouts are 60 s and 300 s; the logged 59500 is 500 ms under the smaller
// one.
INSTANTIATE_TEST_SUITE_P(Cases, SuspendTimeouts,
                         testing::Values(TimeoutCase{"\"BattSuspendTimeout\"=dword:00000000\n"
                                                     "\"ACSuspendTimeout\"=dword:00000000\n",
                                                     "suspendTimout 998500"},
                                         TimeoutCase{"\"BattSuspendTimeout\"=dword:0000003c\n"
                                                     "\"ACSuspendTimeout\"=dword:0000012c\n",
                                                     "suspendTimout 59500"}));

TEST_F(PowerSensorsScenario, TheAudioDeviceIsPoweredWhilePlaying) {
  Run("command 101\ncommand 101\n");
  std::vector<std::string> power;
  // Only the power lines of the audio device are kept, in log order, so the expected vector checks
  // their order as well as their text.
  for (const std::string& line : test::LogMessages(device))
    if (line.starts_with("PowerUp WAV") || line.starts_with("Restore WAV")) power.push_back(line);
  EXPECT_EQ(power, (std::vector<std::string>{"PowerUp WAV 0 (1)", "Restore WAV 1", "Restore WAV 0"}));
}

// ---- Shake ----

class Shake : public PowerSensorsScenario {
 protected:
  // ShakeAction is already in the hive and only changed, while IgnoreScreenRotation was not
  // written by the first run and must be inserted with Add.
  Shake() {
    test::SetSetting(device, "ShakeAction", "hex:01");
    Add("\"IgnoreScreenRotation\"=hex:00\n");
  }
  // Plays, lets the polling start (50 ms after start-up), moves the device through the samples
  // and dumps.
  std::string Shaken(const std::string& lines) { return Run("command 101\nwait 100\ndump\n" + lines + "dump\n"); }
};

// One shake case: the tilt samples sent after the first dump, and the shakes values expected in
// the dump before them and the dump after them.
struct TiltCase {
  const char* name;
  const char* samples;
  const char* shakes;  // before and after
};

class ShakeRules : public Shake, public testing::WithParamInterface<TiltCase> {};

TEST_P(ShakeRules, CountHitsIntoShakes) {
  const std::string out = Shaken(GetParam().samples);
  EXPECT_EQ(Values(out, "shakes"), GetParam().shakes) << out;
  // Each shake is the next song.
  const std::vector<std::string> dumps = test::DumpLines(out);
  // The queue comparison needs both dumps; with fewer, the indexing below would read past the
  // vector, hence ASSERT rather than EXPECT.
  ASSERT_EQ(dumps.size(), 2u);
  // The queue index moves by the same amount as the shake count; for "0,2," the index must have
  // moved by 2.
  const int moved = std::stoi(test::DumpValue(dumps[1], "queue_index")) - std::stoi(test::DumpValue(dumps[0], "queue_index"));
  EXPECT_EQ(moved, std::stoi(test::DumpValue(dumps[1], "shakes"))) << out;
}

// Each sample is compared with the one before (the first with 0 0).
INSTANTIATE_TEST_SUITE_P(
    Cases, ShakeRules,
    testing::Values(
        TiltCase{"ThreeFirstRuleHits", "sensor tilt 120 20\nsensor tilt 0 0\nsensor tilt 120 20\n", "0,1,"},
        TiltCase{"SecondRuleNeedsAAbove40", "sensor tilt 30 120\nsensor tilt 0 0\nsensor tilt 30 120\n", "0,0,"},
        TiltCase{"ThirdRuleHits", "sensor tilt 60 60\nsensor tilt 0 0\nsensor tilt 60 60\n", "0,1,"},
        TiltCase{"AFourthHitStartsAgain",
                 "sensor tilt 120 20\nsensor tilt 0 0\nsensor tilt 120 20\nsensor tilt 0 0\n", "0,1,"},
        TiltCase{"AMissStartsAgain", "sensor tilt 120 20\nsensor tilt 0 0\nsensor tilt 0 0\nsensor tilt 120 20\n",
                 "0,0,"},
        TiltCase{"BothAbove200CountTwice", "sensor tilt 260 260\nsensor tilt 110 110\n", "0,1,"},
        TiltCase{"TwoShakesWithin1500msActOnce",
                 "sensor tilt 120 20\nsensor tilt 0 0\nsensor tilt 120 20\n"
                 "wait 1000\nsensor tilt 0 0\nsensor tilt 120 20\nsensor tilt 0 0\n",
                 "0,1,"},
        TiltCase{"ShakesFurtherApartActEach",
                 "sensor tilt 120 20\nsensor tilt 0 0\nsensor tilt 120 20\n"
                 "wait 1600\nsensor tilt 0 0\nsensor tilt 120 20\nsensor tilt 0 0\n",
                 "0,2,"},
        TiltCase{"DarknessDoesNothing", "sensor light 1\nsensor tilt 120 20\nsensor tilt 0 0\nsensor tilt 120 20\n",
                 "0,0,"}),
    [](const testing::TestParamInfo<TiltCase>& info) { return std::string(info.param.name); });

// Nothing is played at first, so the first dump shows how many tilts were read while paused; the
// toggle key later darkens the display before playing resumes.
TEST_F(Shake, NothingIsReadWhilePausedOrDark) {
  const std::string out = Run("wait 100\ndump\nsensor tilt 120 20\ndump\n"
                              "key down 0xC3\nkey up 0xC3\ncommand 101\nsensor tilt 0 0\ndump\n");
  // The tilts count is expected to rise only by one at each sample line: 0 before the first
  // sample, 1 after it and 2 after the second.
  EXPECT_EQ(Values(out, "tilts"), "0,1,2,") << out;
  EXPECT_TRUE(Logged("Init GSensor 1(2) 1")) << "the service runs, upright";
  EXPECT_TRUE(Logged("Start GShake Polling 2"));
  EXPECT_TRUE(Logged("Close GSensor 1 1"));
}

// ---- Orientation ----

class Orientation : public PowerSensorsScenario {
 protected:
  // The first run wrote neither value, so both are inserted below the section header; a test that
  // wants NoAlbumFlow on overrides it afterwards with SetSetting.
  Orientation() { Add("\"IgnoreScreenRotation\"=hex:00\n\"NoAlbumFlow\"=hex:00\n"); }
};

// The device starts upright (2); each position is held a second, so that it settles.
TEST_F(Orientation, TurningSidewaysOnNowPlayingOpensTheAlbumFlowAndUprightClosesIt) {
  const std::string out = Run("command 101\nwait 1000\ndump\n"
                              "sensor orientation 0\nwait 1000\ndump\nsensor orientation 3\nwait 1000\ndump\n"
                              "sensor orientation 1\nwait 1000\ndump\nsensor orientation 2\nwait 1000\ndump\n");
  // Screen 4 is Now Playing, screen 5 the album flow: orientations 0 and 1 open the flow, 2 and 3
  // close it.
  EXPECT_EQ(Values(out, "screen"), "4,5,4,5,4,") << out;
  EXPECT_TRUE(Logged("Init GSensor 1(2) 0"));
}

TEST_F(Orientation, NoticesWithinHalfASecondApplyOnlyTheLast) {
  // Sideways, then upright 400 ms later: the flow never opens, and the upright position is the one
  // remembered, so that the next turn sideways opens it.
  const std::string out = Run("command 101\nwait 1000\nsensor orientation 0\nwait 400\ndump\n"
                              "sensor orientation 3\nwait 400\ndump\nwait 200\ndump\n"
                              "sensor orientation 1\nwait 1000\ndump\n");
  // Orientation 0, then orientation 3 400 ms later: neither dump after 400 ms nor the one 200 ms
  // later leaves screen 4; orientation 1 then opens the flow (5).
  EXPECT_EQ(Values(out, "screen"), "4,4,4,5,") << out;
}

TEST_F(Orientation, WithNoAlbumFlowTurningChangesNothing) {
  // This overrides the 00 that the fixture's Add inserted.
  test::SetSetting(device, "NoAlbumFlow", "hex:01");
  const std::string out = Run("command 101\nwait 1000\nsensor orientation 0\nwait 1000\ndump\n");
  EXPECT_EQ(Values(out, "screen"), "4,") << out;
}

// ---- System volume ----

TEST_F(PowerSensorsScenario, TheSoundTypeAtStartIsGivenBackAndTheOnePlayedWithComesBackNextTime) {
  // Without this flag the sound settings are left alone, as the test after this one shows.
  Add("\"SaveLastSystemVolume\"=hex:01\n");
  // The phone is on vibrate.
  const std::filesystem::path hive = device.Hive("HKEY_CURRENT_USER.reg");
  test::WriteFile(hive, test::ReadFile(hive) + "\n[HKEY_CURRENT_USER\\ControlPanel\\Volume]\n"
                                               "\"SoundType\"=dword:00000001\n\"Volume\"=dword:22222222\n");
  // Ring (and another volume) while a song starts; quit.
  const std::string out = Run("dump\nsound type 0\nsound volume 0x66666666\ncommand 101\nwait 1000\ndump\n");
  // The first dump reads the vibrate type from the hive (1); the scenario's sound line makes it
  // ring (0) before the song starts.
  EXPECT_EQ(Values(out, "sound_type"), "1,0,") << out;
  EXPECT_TRUE(Logged("PreVolume S=1 P=22222222"));
  // In the next run the type is back to vibrate at start (1) and still 1 after 400 ms, and ring
  // again after 600 ms.
  const std::string after = Run("dump\nwait 400\ndump\nwait 200\ndump\n");
  EXPECT_EQ(Values(after, "sound_type"), "1,1,0,") << "vibrate after the quit, ring 500 ms after the next start";
  // 572662306 is 0x22222222 and 1717986918 is 0x66666666: the volume stored in the hive is in
  // place at start, and the one set while playing comes back along with ring.
  EXPECT_EQ(Values(after, "system_volume"), "572662306,572662306,1717986918,") << after;
  EXPECT_TRUE(Logged("LastVolumeState 0"));
  EXPECT_TRUE(Logged("LastVolume 66666666"));
}

TEST_F(PowerSensorsScenario, WithoutSaveLastSystemVolumeTheSoundSettingsAreLeftAlone) {
  const std::string out = Run("sound type 2\ncommand 101\nwait 1000\n");
  // Sound type 2, set while the song played, is still in place at the start of the next run and a
  // second later.
  EXPECT_EQ(Values(Run("dump\nwait 1000\ndump\n"), "sound_type"), "2,2,");
}

}  // namespace
}  // namespace mivo
