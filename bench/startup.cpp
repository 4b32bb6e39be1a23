// The whole program's start, as a user meets it, on a simulated handheld with 100,000 songs
// (1,000 artists x 10 albums x 10 songs, each album with its cover), compared in the same run with
// `find MUSIC -type f` over the same tree, warm cache, medians of whole processes:
// - a first start: no settings, no caches, so the folders are scanned and every cache is written
//   at the close (goal: within 1.5x of find);
// - the second start, from the caches (goal: faster than find);
// - a start with an empty library to its first frame (goal: under 25 ms): the time until the
//   scenario's first line answers, after the first redraw tick of the manual clock.
// Each start runs the scenario "wait 60, dump, quit" on the manual clock, so no timer is waited for
// in real time; the figures also give each side's CPU time. `bench_startup [MIVO]` measures another
// build of the program (an older one, to compare) instead of the one built beside it.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kArtists = 1000;
constexpr int kAlbumsPerArtist = 10;
constexpr int kSongsPerAlbum = 10;
constexpr int kRuns = 11;

struct Cost {
  double wallMs = 0;      // to the end of the process, or to its first line when that was asked for
  double cpuMs = 0;       // user + system of the whole process
};

double Milliseconds(const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; }

// Runs the program directly (no shell); with `untilFirstLine`, the wall time stops at the first
// line it prints. Any failure ends the benchmark.
Cost Run(std::vector<std::string> arguments, bool untilFirstLine = false) {
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) std::abort();
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = Clock::now();
  pid_t child = 0;
  const int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  if (failed != 0) std::abort();
  Cost cost;
  char buffer[4096];
  bool lineSeen = false;
  for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
    if (!lineSeen && std::find(buffer, buffer + got, '\n') != buffer + got) {
      lineSeen = true;
      if (untilFirstLine) cost.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
  }
  ::close(pipeEnds[0]);
  int status = 0;
  rusage usage{};
  if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed\n", arguments[0].c_str());
    std::abort();
  }
  if (!untilFirstLine) cost.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  cost.cpuMs = Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime);
  return cost;
}

Cost Median(const std::function<Cost()>& once) {
  std::vector<Cost> costs;
  for (int run = 0; run < kRuns; ++run) costs.push_back(once());
  auto middle = [&](double Cost::*field) {
    std::vector<double> values;
    for (const Cost& cost : costs) values.push_back(cost.*field);
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
  };
  return {middle(&Cost::wallMs), middle(&Cost::cpuMs)};
}

void Touch(const fs::path& file) { std::ofstream(file).put('\0'); }

fs::path MakeFolder(const char* name) {
  std::string pattern = (fs::temp_directory_path() / name).string() + "-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

// The handheld's music folder when no storage card is present.
fs::path MusicOf(const fs::path& device) { return device / "fs" / "My Documents" / "My Music"; }

void MakeLibrary(const fs::path& device) {
  for (int artist = 0; artist < kArtists; ++artist) {
    for (int album = 0; album < kAlbumsPerArtist; ++album) {
      const fs::path folder =
          MusicOf(device) / ("Artist Name " + std::to_string(artist)) / ("Album Title " + std::to_string(album));
      fs::create_directories(folder);
      for (int song = 1; song <= kSongsPerAlbum; ++song) {
        char name[64];
        std::snprintf(name, sizeof name, "%02d Song Title Number %d.mp3", song, song);
        Touch(folder / name);
      }
      Touch(folder / "folder.jpg");
    }
  }
}

// What a start leaves behind besides the music: the settings, the program folder's caches and log,
// and whatever it wrote into the album folders.
void Forget(const fs::path& device) {
  fs::remove_all(device / "registry");
  fs::remove_all(device / "fs" / "Program Files");
  fs::remove_all(device / "run");
  for (const auto& entry : fs::recursive_directory_iterator(MusicOf(device))) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("mivo") && name.ends_with(".tag")) fs::remove(entry.path());
  }
}

struct Devices {
  std::string program = MIVO_BINARY;
  fs::path full = MakeFolder("mivo-bench-startup");
  fs::path empty = MakeFolder("mivo-bench-startup-empty");
  fs::path script = full / "script.txt";
  Devices() {
    MakeLibrary(full);
    fs::create_directories(MusicOf(empty));
    std::ofstream(script) << "wait 60\ndump\nquit\n";
  }
  ~Devices() {
    fs::remove_all(full);
    fs::remove_all(empty);
  }
};

Cost Start(const Devices& devices, const fs::path& device, bool untilFirstFrame = false) {
  return Run({devices.program, "--device", device.string(), "--headless", "--script", devices.script.string()},
             untilFirstFrame);
}

Cost Find(const Devices& devices) { return Run({"find", MusicOf(devices.full).string(), "-type", "f"}); }

void Print(const char* what, const Cost& ours, const Cost& find, const char* goal) {
  std::printf("%s: wall %.1f ms (CPU %.1f ms), find wall %.1f ms (CPU %.1f ms), ratio %.2f (CPU %.2f); goal: %s\n",
              what, ours.wallMs, ours.cpuMs, find.wallMs, find.cpuMs, ours.wallMs / find.wallMs,
              ours.cpuMs / find.cpuMs, goal);
}

}  // namespace

int main(int argc, char** argv) {
  Devices devices;
  if (argc > 1) devices.program = argv[1];
  std::printf("%d songs in %d albums\n", kArtists * kAlbumsPerArtist * kSongsPerAlbum, kArtists * kAlbumsPerArtist);
  Find(devices);  // warms the cache
  Forget(devices.full);
  Start(devices, devices.full);
  const Cost find = Median([&] { return Find(devices); });
  const Cost first = Median([&] {
    Forget(devices.full);
    return Start(devices, devices.full);
  });
  const Cost second = Median([&] { return Start(devices, devices.full); });
  Print("first start (scan, caches written)", first, find, "ratio <= 1.5");
  Print("second start (from the caches)", second, find, "ratio < 1");
  const Cost empty = Median([&] {
    Forget(devices.empty);
    Start(devices, devices.empty);
    return Start(devices, devices.empty, true);
  });
  std::printf("empty library, start to the first frame: %.1f ms (the whole process's CPU %.1f ms); goal: < 25 ms\n",
              empty.wallMs, empty.cpuMs);
  return 0;
}
