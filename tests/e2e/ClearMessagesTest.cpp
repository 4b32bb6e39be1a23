// What a user is told when the program cannot show itself: a display that cannot be opened, and a
// program file copied away from its skin.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "MivoProcess.h"

namespace mivo {
namespace {

using test::MivoDevice;

class ClearMessages : public ::testing::Test {
 protected:
  // The programs started here see only the display a test names.
  ClearMessages() {
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
  }
  MivoDevice device;
};

TEST_F(ClearMessages, ADisplayThatCannotBeOpenedIsNamedAndTheProgramFails) {
  // No X server listens on display 4093 (the virtual ones of the tests stay below 400).
  device.environmentAdded = {"DISPLAY=:4093"};
  const test::ProcessResult failed = device.RunScript("dump\nquit\n");
  EXPECT_EQ(failed.exitCode, 1) << failed.err;
  EXPECT_NE(failed.err.find("cannot open the display DISPLAY=:4093"), std::string::npos) << failed.err;
  EXPECT_NE(failed.err.find("--headless"), std::string::npos) << failed.err;
  EXPECT_EQ(failed.out.find("screen="), std::string::npos) << "the scenario never ran";
  const size_t first = failed.err.find("cannot open the display");
  EXPECT_EQ(failed.err.find("cannot open the display", first + 1), std::string::npos)
      << "said once, though two screen modes tried it: " << failed.err;

  const test::ProcessResult headless = device.Run({"--headless", "--script", (device.dir / "script.txt").string()});
  EXPECT_EQ(headless.exitCode, 0) << headless.err;
  EXPECT_NE(headless.out.find("screen="), std::string::npos) << headless.out;
}

TEST_F(ClearMessages, ACopiedProgramWithoutItsSkinSaysWhereItLooked) {
  const std::filesystem::path copy = device.dir / "elsewhere" / "bin" / "mivo";
  std::filesystem::create_directories(copy.parent_path());
  std::filesystem::copy_file(MIVO_BINARY_DIR "/mivo", copy);
  device.program = copy.string();
  const test::ProcessResult run = device.RunScript("dump\nquit\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::string expected = "no skin found (looked in " +
                               (device.Device() / "fs" / "Program Files" / "Mivo" / "gfx").string() + ", " +
                               (copy.parent_path() / "gfx").string() + ", " +
                               (device.dir / "elsewhere" / "gfx").string() + ", " +
                               (device.dir / "elsewhere" / "share/mivo/gfx").string() + ")";
  EXPECT_NE(run.err.find(expected), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("screen="), std::string::npos) << "it runs on without pictures";
}

}  // namespace
}  // namespace mivo
