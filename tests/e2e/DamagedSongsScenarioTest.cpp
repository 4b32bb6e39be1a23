// The program with the GStreamer player on a library of damaged songs, skipped through as fast as a
// user taps "next": it answers to the end and closes normally.
#include <gtest/gtest.h>

#include <string>

#include "MivoProcess.h"
#include "support/DamagedSongs.h"

namespace mivo {
namespace {

TEST(DamagedSongsScenario, SkippingThroughFiftyDamagedSongsTenTimesNeverHangs) {
  test::MivoDevice device;
  test::WriteDamagedSongs(device.Device() / "fs" / "My Documents" / "My Music" / "Damaged", 50);
  // Play (with nothing loaded: every song shuffled), then "next" every 100 ms, 500 times.
  std::string script = "command 101\nwait 100\n";
  for (int skip = 0; skip < 500; ++skip) script += "command 102\nwait 100\n";
  test::WriteFile(device.dir / "script.txt", script + "dump\nquit\n");
  const pid_t pid = device.Start({"--engine", "gstreamer", "--script", (device.dir / "script.txt").string()});
  ASSERT_GT(pid, 0);
  EXPECT_EQ(test::MivoDevice::Wait(pid, std::chrono::seconds(400)), 0) << "the player hung or failed";
  const std::string out = test::ReadFile(device.dir / "out");
  EXPECT_NE(out.find("songs=50"), std::string::npos) << out;
}

}  // namespace
}  // namespace mivo
