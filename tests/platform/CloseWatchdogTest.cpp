#include "platform/CloseWatchdog.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "support/TempDir.h"

namespace mivo::platform {
namespace {

using namespace std::chrono_literals;

// Runs `body` in a child process and gives its exit code (-1 when it did not exit normally).
template <class Body>
int ExitCodeOf(Body body) {
  pid_t child = ::fork();
  if (child == 0) {
    body();
    ::_exit(0);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What the watchdog saves: a file that tells the test it was written.
std::function<bool()> SaveInto(const test::TempDir& dir) {
  return [&dir] {
    test::WriteFile(dir / "saved", "settings");
    return true;
  };
}

TEST(CloseWatchdog, AProgramStuckAfterASignalIsEndedWithItsSettingsSaved) {
  test::TempDir dir;
  const int code = ExitCodeOf([&] {
    CloseWatchdog watchdog(100ms, SaveInto(dir));
    watchdog.Arm(SIGTERM);
    watchdog.Arm(SIGINT);  // only the first signal counts
    std::this_thread::sleep_for(60s);  // the main loop that never gets to the close
  });
  EXPECT_EQ(code, 128 + SIGTERM);
  EXPECT_EQ(test::ReadFile(dir / "saved"), "settings");
}

TEST(CloseWatchdog, AProgramThatClosesInTimeIsLeftAlone) {
  test::TempDir dir;
  const int code = ExitCodeOf([&] {
    {
      CloseWatchdog watchdog(2s, SaveInto(dir));
      watchdog.Arm(SIGHUP);
      std::this_thread::sleep_for(10ms);  // closes well within the limit
    }
    CloseWatchdog unarmed(10ms, [] { return true; });
    std::this_thread::sleep_for(100ms);
    ::_exit(7);
  });
  EXPECT_EQ(code, 7);
  EXPECT_FALSE(std::filesystem::exists(dir / "saved"));
}

}  // namespace
}  // namespace mivo::platform
