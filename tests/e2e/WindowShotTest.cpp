// The program's desktop window on a virtual X server (Xvfb): it shows the phone's screen at its size,
// and what it shows is what `shot` writes in a headless run. Skipped where Xvfb, xwininfo or
// ImageMagick's import are not installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "MivoProcess.h"
#include "support/DecodedPng.h"

namespace mivo::test {
namespace {

using namespace std::chrono_literals;

bool OnPath(const char* program) {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "";
  for (size_t start = 0; start <= folders.size();) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    if (std::filesystem::exists(std::filesystem::path(folders.substr(start, end - start)) / program)) return true;
    start = end + 1;
  }
  return false;
}

// Runs a helper program to its end; its exit code (-1 when it could not run or was killed).
int RunTool(const std::vector<std::string>& arguments, const std::filesystem::path& out) {
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return failed ? -1 : MivoDevice::Wait(pid, std::chrono::seconds(60));
}

// A virtual X server of its own for this test, ended with it.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    for (int number = 90 + ::getpid() % 300; number < 400 && pid_ < 0; number += 7) {
      const std::filesystem::path socket = "/tmp/.X11-unix/X" + std::to_string(number);
      if (std::filesystem::exists(socket)) continue;
      const std::string name = ":" + std::to_string(number);
      std::vector<std::string> arguments = {"Xvfb", name, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
      std::vector<char*> argv;
      for (std::string& a : arguments) argv.push_back(a.data());
      argv.push_back(nullptr);
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
      posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
      pid_t pid = -1;
      const int failed = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
      posix_spawn_file_actions_destroy(&actions);
      if (failed) return;
      for (int i = 0; i < 600 && !std::filesystem::exists(socket); ++i) std::this_thread::sleep_for(100ms);
      if (!std::filesystem::exists(socket)) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        continue;
      }
      pid_ = pid;
      name_ = name;
    }
  }
  ~VirtualDisplay() {
    if (pid_ < 0) return;
    ::kill(pid_, SIGTERM);
    MivoDevice::Wait(pid_, std::chrono::seconds(30));
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  bool running() const { return pid_ > 0; }
  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

struct WindowPlace {
  int x = -1, y = -1, width = 0, height = 0;
};

WindowPlace FindWindow(const std::filesystem::path& scratch) {
  WindowPlace place;
  if (RunTool({"xwininfo", "-name", "Mivo"}, scratch) != 0) return place;
  const std::string info = ReadFile(scratch);
  std::smatch match;
  const auto number = [&](const char* label, int& field) {
    if (std::regex_search(info, match, std::regex(std::string(label) + R"(:\s+(-?\d+))"))) field = std::stoi(match[1]);
  };
  number("Absolute upper-left X", place.x);
  number("Absolute upper-left Y", place.y);
  number("Width", place.width);
  number("Height", place.height);
  return place;
}

// The largest difference of one channel between the window's area of the screen and the shot.
int LargestDifference(const DecodedPng& screen, const WindowPlace& window, const DecodedPng& shot) {
  int largest = 0;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const std::vector<uint8_t> a = screen.Pixel(window.x + x, window.y + y), b = shot.Pixel(x, y);
      for (int c = 0; c < 3; ++c) largest = std::max(largest, std::abs(a[static_cast<size_t>(c)] - b[static_cast<size_t>(c)]));
    }
  }
  return largest;
}

// The status-bar clock shows the time of day, which the manual clock of a scenario and the real
// clock of the window do not share: both devices get a clock picture that is only text.
void ShowTheSameClock(const MivoDevice& device) {
  WriteFile(device.Hive("HKEY_CURRENT_USER.reg"),
            "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Korvel\\Lumo]\n"
            "\"TimeFormat\"=\"'12:34'\"\n");
}

TEST(WindowShotTest, WindowShowsWhatTheHeadlessShotHolds) {
  for (const char* tool : {"Xvfb", "xwininfo", "import"}) {
    if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  MivoDevice headless;
  ShowTheSameClock(headless);
  WriteFile(headless.dir / "script.txt", "wait 500\nshot " + (headless.dir / "shot.png").string() + "\nquit\n");
  const ProcessResult shotRun = headless.Run({"--headless", "--script", (headless.dir / "script.txt").string()});
  ASSERT_EQ(shotRun.exitCode, 0) << shotRun.err;
  const DecodedPng shot = DecodePng(ReadFile(headless.dir / "shot.png"));
  ASSERT_EQ(shot.width, 480);
  ASSERT_EQ(shot.height, 800);
  // The status bar over the Songs list of an empty library: the first signal stub (signal 0) and the
  // list's white rows below the bar.
  EXPECT_NE(shot.Pixel(2, 22), (std::vector<uint8_t>{0, 0, 0}));
  EXPECT_EQ(shot.Pixel(240, 400), (std::vector<uint8_t>{255, 255, 255}));

  VirtualDisplay display;
  ASSERT_TRUE(display.running());
  ::setenv("DISPLAY", display.name().c_str(), 1);
  MivoDevice windowed;
  ShowTheSameClock(windowed);
  const pid_t program = windowed.StartRunning("out", "err");
  ASSERT_GT(program, 0);
  WindowPlace window;
  int difference = 256;
  // The first frame follows the window's first focus; a loaded machine may take its time.
  for (int attempt = 0; attempt < 120 && difference > 8; ++attempt) {
    std::this_thread::sleep_for(500ms);
    window = FindWindow(windowed.dir / "xwininfo.txt");
    if (window.width != 480 || window.height != 800) continue;
    if (RunTool({"import", "-window", "root", (windowed.dir / "screen.png").string()}, windowed.dir / "import.txt") != 0) continue;
    const DecodedPng screen = DecodePng(ReadFile(windowed.dir / "screen.png"));
    if (screen.width < window.x + 480 || screen.height < window.y + 800) continue;
    difference = LargestDifference(screen, window, shot);
  }
  ::unsetenv("DISPLAY");
  ::kill(program, SIGTERM);
  EXPECT_EQ(MivoDevice::Wait(program), 0);
  EXPECT_EQ(window.width, 480);
  EXPECT_EQ(window.height, 800);
  EXPECT_LE(difference, 8);
}

}  // namespace
}  // namespace mivo::test
