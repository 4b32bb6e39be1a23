// The play queue end to end: the program on a simulated device with the scripted player, a library
// of six 200-second songs in three album folders, driven by scenarios and watched through `dump`
// and the saved settings.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "MivoProcess.h"
#include "support/QuietWav.h"

namespace mivo {
namespace {

using test::MivoDevice;

// The queue holds the songs in this order, so a queue index is a position in this list: A/3.wav is
// 2 and C/1.wav is 5, the last.
constexpr const char* kSongs[] = {"A/1.wav", "A/2.wav", "A/3.wav", "B/1.wav", "B/2.wav", "C/1.wav"};

using test::DumpLines;
using test::DumpValue;

// A PCM file of 8-bit mono samples at 1 Hz: 200 bytes of sound last 200 s.
std::string LongQuietWav() { return test::QuietWav(200, 1); }

// Turns a library path into the path the program reports in a dump, such as "A/1.wav" into "\My
// Documents\My Music\A\1.wav".
std::string DevicePathOf(const char* song) {
  std::string path = "\\My Documents\\My Music\\" + std::string(song);
  for (char& c : path) c = c == '/' ? '\\' : c;
  return path;
}

class QueueScenario : public ::testing::Test {
 protected:
  QueueScenario() {
    // Each song is 200 s long, so no song ends within a test's waits and every change of song
    // comes from a command or a shake.
    for (const char* song : kSongs)
      test::WriteFile(device.Device() / "fs" / "My Documents" / "My Music" / song, LongQuietWav());
    EXPECT_EQ(device.RunScript("quit\n").exitCode, 0);  // the first run writes the defaults
  }

  // Sets one stored setting, as written in the hive ("dword:0000005f", "hex:01", "\"text\"").
  void Set(const std::string& name, const std::string& value) { test::SetSetting(device, name, value); }
  void SetLastMusic(const char* song) {
    std::string escaped;
    // The hive stores strings with each backslash doubled, so the device path is escaped before it
    // is quoted.
    for (char c : DevicePathOf(song)) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    Set("LastMusic", "\"" + escaped + "\"");
    Set("LastPaused", "hex:00");  // a first run that played nothing quits "paused"
  }
  // Returns the whole stored line, name included, such as "\"LastPaused\"=hex:01", or an empty
  // string when the name is not in the hive.
  std::string Setting(const std::string& name) {
    const std::string text = test::ReadFile(device.Hive("HKEY_CURRENT_USER.reg"));
    const size_t at = text.find("\"" + name + "\"=");
    return at == std::string::npos ? "" : text.substr(at, text.find('\n', at) - at);
  }
  std::vector<std::string> Run(const std::string& script, const std::string& engine = "scripted") {
    test::WriteFile(device.dir / "script.txt", script);
    // The script is written to a file and passed as an argument, and the engine can be chosen;
    // only the dump lines of the output are returned.
    const test::ProcessResult run = device.Run({"--engine", engine, "--script", (device.dir / "script.txt").string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return DumpLines(run.out);
  }

  MivoDevice device;
};

TEST_F(QueueScenario, NextAndPreviousInOrderWithTheThreeSecondRule) {
  SetLastMusic("A/1.wav");
  // Previous 3000 ms into the second song restarts it at position 0 (index stays 1); previous 2900
  // ms into it goes back to index 0.
  const auto dumps = Run("wait 10\ndump\ncommand 102\nwait 10\ndump\nwait 3000\ncommand 103\nwait 10\ndump\n"
                         "wait 2900\ncommand 103\nwait 10\ndump\nquit\n");
  ASSERT_EQ(dumps.size(), 4u);
  EXPECT_EQ(DumpValue(dumps[0], "queue_count"), "6") << dumps[0];
  EXPECT_EQ(DumpValue(dumps[0], "current"), DevicePathOf("A/1.wav")) << dumps[0];
  EXPECT_EQ(DumpValue(dumps[0], "paused"), "0");
  EXPECT_EQ(DumpValue(dumps[0], "duration"), "200");
  EXPECT_EQ(DumpValue(dumps[1], "queue_index"), "1") << dumps[1];
  EXPECT_EQ(DumpValue(dumps[2], "queue_index"), "1") << "3 s in: the song restarts";
  EXPECT_EQ(DumpValue(dumps[2], "position"), "0") << dumps[2];
  EXPECT_EQ(DumpValue(dumps[3], "queue_index"), "0") << "2.9 s in: the previous song";
}

TEST_F(QueueScenario, RepeatModesAtTheEndOfTheQueueAndOfAFolder) {
  struct Case {
    const char* repeat;
    const char* start;
    const char* index;
    const char* paused;
  };
  // One device serves all four cases, so each one stores its repeat value and its start again.
  // C/1.wav is the last song, A/3.wav the last of album A, B/1.wav index 3; next leaves 00 paused
  // at index 0, 01 playing at 0, 02 back at the album's first song, 03 on B/1.
  for (const Case& c : {Case{"hex:00", "C/1.wav", "0", "1"}, Case{"hex:01", "C/1.wav", "0", "0"},
                        Case{"hex:02", "A/3.wav", "0", "0"}, Case{"hex:03", "B/1.wav", "3", "0"}}) {
    SCOPED_TRACE(c.repeat);
    Set("RepeatAlbum", c.repeat);
    SetLastMusic(c.start);
    const auto dumps = Run("wait 10\ncommand 102\nwait 10\ndump\nquit\n");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(DumpValue(dumps[0], "queue_index"), c.index) << dumps[0];
    EXPECT_EQ(DumpValue(dumps[0], "paused"), c.paused) << dumps[0];
  }
}

TEST_F(QueueScenario, SongShufflePlaysEachSongOnceInACycle) {
  Set("PlayShuffle", "hex:01");
  Set("RepeatAlbum", "hex:01");
  SetLastMusic("B/2.wav");
  std::string script = "wait 10\ndump\n";
  // Five next commands 700 ms apart give six dumps in all, and six distinct current songs mean
  // each song was heard once.
  for (int i = 0; i < 5; ++i) script += "wait 700\ncommand 102\nwait 10\ndump\n";
  const auto dumps = Run(script + "quit\n");
  ASSERT_EQ(dumps.size(), 6u);
  std::set<std::string> heard;
  for (const std::string& dump : dumps) heard.insert(DumpValue(dump, "current"));
  EXPECT_EQ(heard.size(), 6u);
}

TEST_F(QueueScenario, QuittingPausedResumesPausedAtThePosition) {
  SetLastMusic("A/2.wav");
  // The song is paused 95.5 s in, so the stored LastDuration is whole seconds: 0x5f is 95.
  Run("wait 95500\ncommand 101\nwait 10\nquit\n");
  EXPECT_EQ(Setting("LastDuration"), "\"LastDuration\"=dword:0000005f");
  EXPECT_EQ(Setting("LastPaused"), "\"LastPaused\"=hex:01");

  auto dumps = Run("wait 10\ndump\ncommand 101\nwait 1000\ndump\nquit\n");
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_EQ(DumpValue(dumps[0], "current"), DevicePathOf("A/2.wav")) << dumps[0];
  EXPECT_EQ(DumpValue(dumps[0], "paused"), "1");
  EXPECT_EQ(DumpValue(dumps[0], "position"), "95");
  EXPECT_EQ(DumpValue(dumps[1], "paused"), "0");
  EXPECT_EQ(DumpValue(dumps[1], "position"), "96") << "playing continues at 95 s";

  // With AlwaysResumeOnStart the song plays at start although it was stored as paused.
  Set("AlwaysResumeOnStart", "hex:01");
  Set("LastPaused", "hex:01");
  dumps = Run("wait 1000\ndump\nquit\n");
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(DumpValue(dumps[0], "paused"), "0") << dumps[0];
  EXPECT_GE(std::stoi(DumpValue(dumps[0], "position")), 95) << dumps[0];
}

// The saved position holds whichever player plays and whichever rules its events follow: on OS minor
// 1 the seek waits for the song's Playing event, on 2 it comes with Buffering.
TEST_F(QueueScenario, AResumedSongStartsAtItsPositionOnBothOsVersionsWithBothEngines) {
  // Eight runs of the same device: two engines, two OS minors and playing or paused. device.ini is
  // rewritten each time, so only the OS minor is set.
  for (const char* engine : {"scripted", "gstreamer"}) {
    for (const int osMinor : {1, 2}) {
      for (const bool paused : {false, true}) {
        SCOPED_TRACE(std::string(engine) + " os_minor " + std::to_string(osMinor) + (paused ? " paused" : " playing"));
        test::WriteFile(device.Device() / "device.ini", "os_minor = " + std::to_string(osMinor) + "\n");
        SetLastMusic("A/2.wav");
        Set("LastDuration", "dword:0000005f");
        Set("LastPaused", paused ? "hex:01" : "hex:00");
        // The paused case is started with command 101 after 500 ms; either way, 2.5 s later the
        // position must lie between 95 and 99.
        const auto dumps = Run(paused ? "wait 500\ncommand 101\nwait 2500\ndump\nquit\n" : "wait 2500\ndump\nquit\n", engine);
        ASSERT_EQ(dumps.size(), 1u);
        EXPECT_EQ(DumpValue(dumps[0], "current"), DevicePathOf("A/2.wav")) << dumps[0];
        EXPECT_EQ(DumpValue(dumps[0], "paused"), "0") << dumps[0];
        const int position = std::stoi(DumpValue(dumps[0], "position"));
        EXPECT_GE(position, 95) << dumps[0];
        EXPECT_LE(position, 99) << dumps[0];
      }
    }
  }
}

TEST_F(QueueScenario, NothingLoadedIsNotResumedAndSaveLastMusicOffKeepsTheSavedSong) {
  // No song was stored, so nothing is loaded, screen 1 is shown and LastMusic is saved empty.
  auto dumps = Run("wait 10\ndump\nquit\n");
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(DumpValue(dumps[0], "current"), "") << dumps[0];
  EXPECT_EQ(DumpValue(dumps[0], "screen"), "1") << "not the Now Playing screen";
  EXPECT_EQ(Setting("LastMusic"), "\"LastMusic\"=\"\"");

  SetLastMusic("B/1.wav");
  Set("LastDuration", "dword:00000007");
  // With SaveLastMusic off the stored song is not resumed, and both the song and its position of 7
  // s are left in the hive as they were set.
  Set("SaveLastMusic", "hex:00");
  dumps = Run("wait 10\ndump\ncommand 101\nwait 5000\ndump\nquit\n");
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_EQ(DumpValue(dumps[0], "current"), "") << "no resume";
  EXPECT_EQ(DumpValue(dumps[1], "shuffle"), "1") << "play with nothing loaded shuffles everything";
  EXPECT_NE(DumpValue(dumps[1], "current"), "");
  EXPECT_EQ(Setting("LastMusic"), "\"LastMusic\"=\"\\\\My Documents\\\\My Music\\\\B\\\\1.wav\"");
  EXPECT_EQ(Setting("LastDuration"), "\"LastDuration\"=dword:00000007");
}

TEST_F(QueueScenario, PlayAfterTheLastSongWasDeletedShufflesTheLibrary) {
  SetLastMusic("A/1.wav");
  // The stored song is removed from the device before the run, so the path in LastMusic names no
  // file.
  std::filesystem::remove(device.Device() / "fs" / "My Documents" / "My Music" / "A" / "1.wav");
  const auto dumps = Run("wait 10\ndump\ncommand 101\nwait 10\ndump\nquit\n");
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_EQ(DumpValue(dumps[0], "current"), "") << "a song that is gone is not loaded";
  EXPECT_EQ(DumpValue(dumps[1], "paused"), "0") << dumps[1];
  EXPECT_EQ(DumpValue(dumps[1], "shuffle"), "1") << dumps[1];
  EXPECT_NE(DumpValue(dumps[1], "current"), "") << dumps[1];
}

// The draw follows the tick count, so the same start is tried at several moments.
TEST_F(QueueScenario, AlbumShuffleNeverStartsTheAlbumThatJustEndedAgain) {
  Set("PlayShuffle", "hex:02");
  Set("RepeatAlbum", "hex:01");
  // Eight starts 10 ms apart give eight tick counts, and so eight draws after album A ends.
  for (int offset = 10; offset <= 80; offset += 10) {
    SCOPED_TRACE(offset);
    SetLastMusic("A/3.wav");
    const auto dumps = Run("wait " + std::to_string(offset) + "\ncommand 102\nwait 10\ndump\nquit\n");
    ASSERT_EQ(dumps.size(), 1u);
    const std::string current = DumpValue(dumps[0], "current");
    // A path with "\A\" in it would be a song of album A.
    EXPECT_EQ(current.find("\\A\\"), std::string::npos) << "album A just ended: " << current;
    EXPECT_NE(current, "") << dumps[0];
  }
}

TEST_F(QueueScenario, AMusicFolderGivenThatIsNotTheStoredOneIsScannedAndKept) {
  // These three songs lie outside the stored music folder, in two album folders under \Other.
  for (const char* song : {"Other/X/1.wav", "Other/Y/1.wav", "Other/Y/2.wav"})
    test::WriteFile(device.Device() / "fs" / song, LongQuietWav());
  test::WriteFile(device.dir / "script.txt", "wait 10\ndump\nquit\n");
  const std::string script = (device.dir / "script.txt").string();
  // The first run of the fixture left the caches of the stored folder.
  ASSERT_TRUE(std::filesystem::exists(device.ProgramFile("mivo.plt")));
  test::ProcessResult run = device.Run({"--script", script, "\\Other"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(DumpValue(run.out, "songs"), "3") << run.out;
  EXPECT_EQ(DumpValue(run.out, "albums"), "2") << run.out;
  EXPECT_EQ(Setting("LastFolder"), "\"LastFolder\"=\"\\\\Other\"");
  // The next start without a folder reads the caches written for the new folder.
  run = device.Run({"--script", script});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(DumpValue(run.out, "songs"), "3") << run.out;
}

}  // namespace
}  // namespace mivo
