// How often the settings hive is written while the program runs: each write replaces the whole file
// and waits for the disk, so a start-up or a close writes it once, however many values change.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "MivoProcess.h"

namespace mivo {
namespace {

constexpr const char* kSettingsHive = "HKEY_CURRENT_USER.reg";
constexpr const char* kStartedMarker = "started";

// The files that appear in a folder (created, or renamed into place as a replaced file is), in order.
class FolderArrivals {
 public:
  explicit FolderArrivals(const std::filesystem::path& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    std::filesystem::create_directories(folder);
    watching_ = fd_ >= 0 && ::inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_MOVED_TO) >= 0;
  }
  ~FolderArrivals() {
    if (fd_ >= 0) ::close(fd_);
  }
  FolderArrivals(const FolderArrivals&) = delete;
  FolderArrivals& operator=(const FolderArrivals&) = delete;

  bool Watching() const { return watching_; }
  // What arrived since the last call.
  std::vector<std::string> Take() {
    std::vector<std::string> names;
    alignas(inotify_event) char buffer[16384];
    for (ssize_t got; (got = ::read(fd_, buffer, sizeof buffer)) > 0;) {
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->len > 0) names.emplace_back(event->name);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return names;
  }

 private:
  int fd_;
  bool watching_ = false;
};

struct HiveWrites {
  int startUp = 0;  // before the scenario's first line
  int rest = 0;     // from there to the end of the process
};

// Counts the replacements of the settings hive, split by the marker the scenario creates first.
HiveWrites Count(const std::vector<std::string>& arrivals) {
  HiveWrites writes;
  bool started = false;
  for (const std::string& name : arrivals) {
    if (name == kStartedMarker) started = true;
    if (name == kSettingsHive) ++(started ? writes.rest : writes.startUp);
  }
  return writes;
}

struct StoredSettings {
  const char* name;
  std::string hive;  // the settings hive before the start; empty: none (a first run)
};

class SettingsHiveWrites : public testing::TestWithParam<StoredSettings> {};

TEST_P(SettingsHiveWrites, StartUpAndCloseEachWriteTheHiveOnceWithEveryValue) {
  test::MivoDevice device;
  const std::filesystem::path registry = device.Device() / "registry";
  if (!GetParam().hive.empty()) test::WriteFile(registry / kSettingsHive, GetParam().hive);
  test::WriteFile(device.Device() / "fs" / "Storage Card" / "Music" / "A" / "1.mp3", "");
  FolderArrivals arrivals(registry);
  ASSERT_TRUE(arrivals.Watching());

  // The close saves the folder, the last song's four values and the overlay flag.
  const test::ProcessResult run =
      device.RunScript("run touch '" + (registry / kStartedMarker).string() + "'\ndump\nquit\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;

  const HiveWrites writes = Count(arrivals.Take());
  EXPECT_EQ(writes.startUp, 1);
  EXPECT_LE(writes.rest, 1);
  const std::string hive = test::ReadFile(registry / kSettingsHive);
  for (const char* value : {"\"LastFolder\"=", "\"MusicVolume\"=dword:00000050", "\"AlwaysResumeOnStart\"=hex:00",
                            "\"LastPlayIdentity\"=dword:", "\"LastShowSlide\"=hex:00"})
    EXPECT_NE(hive.find(value), std::string::npos) << value << "\n" << hive;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsHiveWrites,
    testing::Values(StoredSettings{"FirstRun", ""},
                    // Every value but the folder is missing and written back with its default.
                    StoredSettings{"ValuesMissing",
                                   "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Korvel\\Mivo]\n"
                                   "\"LastFolder\"=\"\\\\Storage Card\\\\Music\"\n"}),
    [](const testing::TestParamInfo<StoredSettings>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mivo
