// The main window's keys and commands end to end: a scenario presses keys and sends remote
// commands to the built program, and the dump lines and the settings hive show their effect.
#include <gtest/gtest.h>

#include <regex>

#include "MivoProcess.h"

namespace mivo {
namespace {

std::vector<std::string> DumpedVolumes(const std::string& out) {
  std::vector<std::string> volumes;
  std::regex volume(R"(\bvolume=(\d+))");
  for (std::sregex_iterator it(out.begin(), out.end(), volume), end; it != end; ++it) volumes.push_back((*it)[1]);
  return volumes;
}

TEST(MainWindowScenario, VolumeKeysAndRemoteCommandsChangeTheVolumeAndSaveItOnRelease) {
  test::MivoDevice device;
  test::ProcessResult run = device.RunScript(
      "key down 0x75\ndump\nkey up 0x75\n"  // volume up: 80 + 6
      "key down 0x76\nkey up 0x76\ndump\n"  // volume down: - 4
      "command 403\ndump\n"                 // remote volume up: + 5
      "post 0x0111 304 0x1e\ndump\n"        // remote set volume, not saved
      "quit\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(DumpedVolumes(run.out), (std::vector<std::string>{"86", "82", "87", "30"})) << run.out;
  std::string hive = test::ReadFile(device.Hive("HKEY_CURRENT_USER.reg"));
  EXPECT_NE(hive.find("\"MusicVolume\"=dword:00000057"), std::string::npos) << hive;
}

}  // namespace
}  // namespace mivo
