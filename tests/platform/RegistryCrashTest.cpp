// A process killed at any moment, also in the middle of a flush, must leave a whole hive behind:
// the one of its last finished flush, or of the flush it was in.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "RegistryTestSupport.h"
#include "platform/Registry.h"
#include "support/TempDir.h"

namespace mivo::platform {
namespace {

constexpr RegistryRoot kUser = RegistryRoot::CurrentUser;
constexpr std::u16string_view kKey = u"Software\\Korvel\\Mivo";

std::u16string TextOf(uint32_t state) {
  std::string digits = std::to_string(state);
  return u"state " + std::u16string(digits.begin(), digits.end());
}

// Blobs of changing length, so that consecutive hive files differ in size.
std::vector<uint8_t> BlobOf(uint32_t state) { return std::vector<uint8_t>(state * 37 % 400, uint8_t(state)); }

// The state the hive holds: 0 for none, else the counter after checking that every value belongs
// to that same state; nullopt when the values are from different states.
std::optional<uint32_t> StateIn(const RegistryKey& key) {
  uint32_t state = 0;
  if (key.ReadDword(u"Counter", state) != ERROR_SUCCESS) return 0;
  std::u16string text;
  std::vector<uint8_t> blob;
  if (key.ReadString(u"Text", text) != ERROR_SUCCESS || text != TextOf(state)) return std::nullopt;
  if (key.ReadBinary(u"Blob", blob) != ERROR_SUCCESS || blob != BlobOf(state)) return std::nullopt;
  return state;
}

// Runs in the child: continues from the hive's state, flushing state after state and telling the
// parent each one that is done, until it is killed.
[[noreturn]] void FlushForever(const std::filesystem::path& folder, uint32_t from, int doneFd) {
  Diagnostics quiet([](std::string_view) {});
  Registry registry(folder, quiet);
  RegistryKey key = registry.CreateKey(kUser, kKey);
  for (uint32_t state = from + 1;; ++state) {
    bool written = key.SetDword(u"Counter", state) == ERROR_SUCCESS &&
                   key.SetString(u"Text", TextOf(state)) == ERROR_SUCCESS &&
                   key.SetBinary(u"Blob", BlobOf(state)) == ERROR_SUCCESS && key.Flush() == ERROR_SUCCESS;
    if (!written || ::write(doneFd, &state, sizeof state) != sizeof state) ::_exit(1);
  }
}

uint32_t LastReported(int fd, uint32_t fallback) {
  uint32_t state = 0;
  while (::read(fd, &state, sizeof state) == sizeof state) fallback = state;
  return fallback;
}

TEST(RegistryCrash, KilledWritersLeaveTheLastFlushedHive) {
  test::TempDir dir;
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> delayMicroseconds(0, 15000);
  uint32_t state = 0;
  for (int round = 0; round < 25; ++round) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      FlushForever(dir.path(), state, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed on its own in round " << round;
    uint32_t flushed = LastReported(pipeFds[0], state);
    ::close(pipeFds[0]);

    test::ReportCollector reports;
    Registry registry(dir.path(), reports.diagnostics());
    std::optional<uint32_t> found = StateIn(registry.OpenKey(kUser, kKey));
    ASSERT_TRUE(found.has_value()) << "values of different states in round " << round;
    // The flush the child was in when killed may or may not have landed.
    EXPECT_TRUE(*found == flushed || *found == flushed + 1) << *found << " after " << flushed;
    EXPECT_TRUE(reports.lines().empty()) << reports.lines().front();
    state = *found;
  }
  EXPECT_GT(state, 0u);
}

}  // namespace
}  // namespace mivo::platform
