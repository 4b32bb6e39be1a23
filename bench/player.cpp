// The GStreamer player on a demo MP3, played into the clocked fake sink:
// - how long a load takes from put_URL + play to the Playing event (and to Buffering on the way);
// - the CPU a whole process uses to play the song a few times, from its start to its exit: this
//   program run again as a child that only plays (GStreamer's start-up, the player, the plays), and
//   gst-play-1.0 playing the same file the same number of times into the same sink. Both children
//   are measured alike (their own resource usage, as the parent waits for them) in the same run, and
//   both last about the same playing time, which the figures show.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "library/TagReader.h"
#include "platform/GstPlayerControl.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace mivo::platform;
using Clock = std::chrono::steady_clock;

const fs::path kDemo = fs::path(__FILE__).parent_path().parent_path() / "demo";
const std::u16string kSong = u"\\Aurora Tones\\First Light\\01 Dawn.mp3";
constexpr int kPlaysForCpu = 3;

class Waiter final : public PlayerEventSink {
 public:
  void PlayStateChange(int32_t newState) override {
    std::lock_guard lock(mutex_);
    seen_.push_back({newState, Clock::now()});
    changed_.notify_all();
  }
  void MediaError() override { PlayStateChange(-1); }
  void OutputError() override { PlayStateChange(-1); }

  void Clear() {
    std::lock_guard lock(mutex_);
    seen_.clear();
  }
  // When `state` was first seen since Clear; waits for it.
  Clock::time_point WaitFor(int32_t state) {
    std::unique_lock lock(mutex_);
    Clock::time_point at{};
    changed_.wait(lock, [&] {
      for (auto& [seenState, seenAt] : seen_) {
        if (seenState == state) at = seenAt;
        if (seenState == state || seenState == -1) return true;
      }
      return false;
    });
    if (at == Clock::time_point{}) {
      std::fprintf(stderr, "the player reported a media error\n");
      std::abort();
    }
    return at;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::pair<int32_t, Clock::time_point>> seen_;
};

struct Setup {
  Diagnostics diagnostics;
  DeviceFileSystem files{kDemo, diagnostics};
  mivo::TagReader tags{files};
  Waiter waiter;  // outlives the player, whose thread may still be delivering events
  std::unique_ptr<GstPlayerControl> player;

  Setup() {
    std::string error;
    auto durations = [this](std::u16string_view path) { return tags.Open(path) ? tags.DurationSeconds() : 0; };
    player = GstPlayerControl::Create(files, diagnostics, durations, AudioOutput::Silent(), error);
    if (!player) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::abort();
    }
    player->Advise(waiter);
  }

  // Milliseconds from the calls to Buffering and to Playing.
  std::pair<double, double> LoadAndPlay() {
    waiter.Clear();
    auto start = Clock::now();
    player->put_URL(kSong);
    player->play();
    auto playing = waiter.WaitFor(kPlayStatePlaying);
    auto buffering = waiter.WaitFor(kPlayStateBuffering);
    using Ms = std::chrono::duration<double, std::milli>;
    return {Ms(buffering - start).count(), Ms(playing - start).count()};
  }
};

Setup& Shared() {
  static Setup setup;
  return setup;
}

void BM_LoadToPlaying(benchmark::State& state) {
  Setup& setup = Shared();
  const double coldStartMs = setup.LoadAndPlay().second;  // the first load after the player was made
  setup.player->stop();
  double buffering = 0;
  for (auto _ : state) {
    auto [toBuffering, toPlaying] = setup.LoadAndPlay();
    state.SetIterationTime(toPlaying / 1000);
    buffering += toBuffering;
    setup.player->stop();
  }
  state.counters["to_buffering_ms"] = buffering / static_cast<double>(state.iterations());
  state.counters["cold_start_ms"] = coldStartMs;
}
BENCHMARK(BM_LoadToPlaying)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

double CpuMs(const rusage& usage) {
  auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

constexpr const char* kPlayChild = "--play-child";

// The child: only plays the song kPlaysForCpu times, then exits.
int PlayChild() {
  Setup& setup = Shared();
  for (int play = 0; play < kPlaysForCpu; ++play) {
    setup.waiter.Clear();
    setup.player->put_URL(kSong);
    setup.player->play();
    setup.waiter.WaitFor(kPlayStateMediaEnded);
  }
  return 0;
}

struct ProcessCost {
  double cpuMs = -1;  // -1: the process could not be run or failed
  double wallSeconds = 0;
};

// The CPU a child process used from its start to its exit, and how long it ran.
ProcessCost RunProcess(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  ProcessCost cost;
  auto start = Clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return cost;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return cost;
  cost.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  cost.cpuMs = CpuMs(usage);
  return cost;
}

ProcessCost OurProcess() { return RunProcess({fs::read_symlink("/proc/self/exe").string(), kPlayChild}); }

ProcessCost PeerProcess() {
  std::string file = (kDemo / "Aurora Tones/First Light/01 Dawn.mp3").string();
  std::vector<std::string> args = {"gst-play-1.0", "--no-interactive", "-q", "--audiosink=fakesink sync=true"};
  for (int play = 0; play < kPlaysForCpu; ++play) args.push_back(file);
  return RunProcess(args);
}

void PrintCost(const char* name, const ProcessCost& cost) {
  if (cost.cpuMs < 0) {
    std::printf("%s could not be run", name);
  } else {
    std::printf("%s %.0f ms CPU in %.1f s (%.2f%% of a core)", name, cost.cpuMs, cost.wallSeconds,
                cost.cpuMs / cost.wallSeconds / 10);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == kPlayChild) return PlayChild();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  const ProcessCost ours = OurProcess();
  const ProcessCost peer = PeerProcess();
  std::printf("Whole process, start to exit, playing %d x %s into a clocked fake sink: ", kPlaysForCpu, "01 Dawn.mp3");
  PrintCost("mivo's player", ours);
  std::printf(", ");
  PrintCost("gst-play-1.0", peer);
  if (ours.cpuMs >= 0 && peer.cpuMs > 0) std::printf(", CPU ratio %.2f", ours.cpuMs / peer.cpuMs);
  std::printf("\n");
  benchmark::Shutdown();
  return 0;
}
