// The built program against what other programs, odd files and signals can do to it: a datagram of
// any message, FIFOs named like its files, a main loop that no longer turns when SIGTERM comes.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "MivoProcess.h"
#include "support/Fifo.h"

namespace mivo {
namespace {

using namespace std::chrono_literals;
using test::DumpLines;
using test::DumpValue;
using test::MivoDevice;

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool AnyEndsWith(const std::vector<std::string>& lines, const std::string& end) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.ends_with(end); });
}

TEST(HostileInput, MessagesOtherProgramsDoNotSendAreDroppedAndThePlayerStillClosesOnSigterm) {
  MivoDevice device;
  ASSERT_EQ(device.RunScript("quit\n").exitCode, 0);  // past the first-run notices
  test::TurnDebugOn(device);
  pid_t running = device.StartRunning("run-out", "run-err");
  ASSERT_GT(running, 0);
  // A second start-up would replace the workers' events under them; a forged timer or destroy
  // would act as the program's own.
  for (uint32_t message : {0x0001u /* WM_CREATE */, 0x0002u /* WM_DESTROY */, 0x0113u /* WM_TIMER */, 0x0401u})
    EXPECT_EQ(device.Post(message, "1041"), 0) << message;
  // What other programs do send still works: a remote control's volume up.
  EXPECT_EQ(device.Post(0x0111 /* WM_COMMAND */, "403"), 0);
  std::this_thread::sleep_for(500ms);  // the posts reach the loop on the real clock
  ASSERT_EQ(::kill(running, SIGTERM), 0);
  EXPECT_EQ(MivoDevice::Wait(running, 60s), 0) << test::ReadFile(device.dir / "run-err");

  std::vector<std::string> log = test::LogMessages(device);
  EXPECT_EQ(log.back(), "quit");
  EXPECT_TRUE(Contains(log, "dropped message 0x1 (1041, 0) from another program: not one it may send"));
  EXPECT_TRUE(Contains(log, "dropped message 0x2 (1041, 0) from another program: not one it may send"));
  EXPECT_TRUE(Contains(log, "WM_COMMAND 403"));
  EXPECT_EQ(std::count(log.begin(), log.end(), "Mivo 0.1.0"), 1) << "start-up ran once";
  EXPECT_NE(test::ReadFile(device.Hive("HKEY_CURRENT_USER.reg")).find("\"MusicVolume\"=dword:00000055"),
            std::string::npos);
}

TEST(HostileInput, PostRefusesNumbersOutsideTheirRangesInsteadOfSendingAnotherMessage) {
  MivoDevice device;
  for (const auto& [message, wParam, lParam, field] :
       {std::tuple{"0x100000001", "0", "0", "MSG"}, {"-1", "0", "0", "MSG"}, {"16", "-1", "0", "WPARAM"},
        {"16", "0", "0x8000000000000000", "LPARAM"}}) {
    test::ProcessResult post = device.RunPost(message, wParam, lParam);
    EXPECT_EQ(post.exitCode, 2) << message;
    EXPECT_TRUE(post.err.starts_with(std::string("mivo: --post: ") + field + " must be a number from ")) << post.err;
  }
}

TEST(HostileInput, FifosNamedLikeSongsAndLikeTheOnTheGoListAreSkipped) {
  MivoDevice device;
  const std::filesystem::path music = device.Device() / "fs" / "My Documents" / "My Music";
  test::WriteFile(music / "A" / "1.wav", test::QuietWav(200));
  test::WriteFile(music / "A" / "3.wav", test::QuietWav(200));
  ASSERT_EQ(device.RunScript("quit\n").exitCode, 0);
  test::SetSetting(device, "LastMusic", "\"\\\\My Documents\\\\My Music\\\\A\\\\1.wav\"");
  test::SetSetting(device, "LastPaused", "hex:00");
  test::TurnDebugOn(device);
  // Made after the first run, whose scan would have kept the song's name in the library cache.
  std::filesystem::remove(device.ProgramFile("mivo.plt"));
  std::filesystem::remove(device.ProgramFile("mivo.blt"));
  test::MakeFifo(music / "A" / "2.mp3");
  test::MakeFifo(device.ProgramFile("mivo.m3u"));

  test::ProcessResult run;
  EXPECT_TRUE(test::EndsWithoutTheOtherEnd({music / "A" / "2.mp3", device.ProgramFile("mivo.m3u")}, [&] {
    run = device.RunScript("wait 10\ndump\ncommand 102\nwait 10\ndump\nquit\n");
  }));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> dumps = DumpLines(run.out);
  ASSERT_EQ(dumps.size(), 2u) << run.out;
  EXPECT_EQ(DumpValue(dumps[0], "songs"), "2") << dumps[0];
  EXPECT_EQ(DumpValue(dumps[0], "current"), "\\My Documents\\My Music\\A\\1.wav");
  EXPECT_EQ(DumpValue(dumps[1], "current"), "\\My Documents\\My Music\\A\\3.wav") << "next skips the FIFO";
  std::vector<std::string> log = test::LogMessages(device);
  EXPECT_TRUE(AnyEndsWith(log, "/My Music/A/2.mp3: not a regular file"));
  EXPECT_TRUE(AnyEndsWith(log, "/Program Files/Mivo/mivo.m3u: not a regular file"));
}

TEST(HostileInput, AMainLoopStuckAtSigtermEndsWithinTheLimitWithTheSettingsWritten) {
  MivoDevice device;
  ASSERT_EQ(device.RunScript("quit\n").exitCode, 0);
  test::SetSetting(device, "MusicVolume", "dword:0000002a");
  test::WriteFile(device.dir / "stall.txt", "dump\nstall 120000\nquit\n");
  pid_t running = device.Start({"--script", (device.dir / "stall.txt").string()}, "stall-out", "stall-err");
  ASSERT_GT(running, 0);
  // The dump comes just before the main thread stops answering.
  for (int i = 0; i < 600 && DumpLines(test::ReadFile(device.dir / "stall-out")).empty(); ++i)
    std::this_thread::sleep_for(100ms);
  ASSERT_EQ(DumpLines(test::ReadFile(device.dir / "stall-out")).size(), 1u);
  std::filesystem::remove(device.Hive("HKEY_CURRENT_USER.reg"));

  ASSERT_EQ(::kill(running, SIGTERM), 0);
  EXPECT_EQ(MivoDevice::Wait(running, 60s), 128 + SIGTERM);
  EXPECT_NE(test::ReadFile(device.dir / "stall-err").find("mivo: not closed 5000 ms after signal 15; settings written"),
            std::string::npos)
      << test::ReadFile(device.dir / "stall-err");
  // Written from memory, whole: the values read at start-up are all there.
  const std::string hive = test::ReadFile(device.Hive("HKEY_CURRENT_USER.reg"));
  EXPECT_NE(hive.find("\"MusicVolume\"=dword:0000002a"), std::string::npos) << hive;
  EXPECT_NE(hive.find("\"LastFolder\"="), std::string::npos) << hive;
}

}  // namespace
}  // namespace mivo
