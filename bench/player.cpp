// The GStreamer player on a demo MP3, played into the clocked fake sink:
// - how long a load takes from put_URL + play to the Playing event (and to Buffering on the way);
// - the CPU it uses while playing, compared with gst-play-1.0 playing the same file the same number
//   of times into the same sink, measured in the same run.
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
  std::unique_ptr<GstPlayerControl> player;
  Waiter waiter;
  double coldStartMs = 0;

  Setup() {
    std::string error;
    auto durations = [this](std::u16string_view path) { return tags.Open(path) ? tags.DurationSeconds() : 0; };
    player = GstPlayerControl::Create(files, diagnostics, durations, AudioOutput::Silent(), error);
    if (!player) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::abort();
    }
    player->Advise(waiter);
    coldStartMs = LoadAndPlay().second;
    player->stop();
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
  double buffering = 0;
  for (auto _ : state) {
    auto [toBuffering, toPlaying] = setup.LoadAndPlay();
    state.SetIterationTime(toPlaying / 1000);
    buffering += toBuffering;
    setup.player->stop();
  }
  state.counters["to_buffering_ms"] = buffering / static_cast<double>(state.iterations());
  state.counters["cold_start_ms"] = setup.coldStartMs;
}
BENCHMARK(BM_LoadToPlaying)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

double CpuMs(const rusage& usage) {
  auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double OurCpuMs(double& wallSeconds) {
  Setup& setup = Shared();
  rusage before{}, after{};
  getrusage(RUSAGE_SELF, &before);
  auto start = Clock::now();
  for (int play = 0; play < kPlaysForCpu; ++play) {
    setup.waiter.Clear();
    setup.player->put_URL(kSong);
    setup.player->play();
    setup.waiter.WaitFor(kPlayStateMediaEnded);
  }
  wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  getrusage(RUSAGE_SELF, &after);
  return CpuMs(after) - CpuMs(before);
}

// -1 when gst-play-1.0 cannot be run.
double PeerCpuMs(double& wallSeconds) {
  std::string file = (kDemo / "Aurora Tones/First Light/01 Dawn.mp3").string();
  std::vector<std::string> args = {"gst-play-1.0", "--no-interactive", "-q", "--audiosink=fakesink sync=true"};
  for (int play = 0; play < kPlaysForCpu; ++play) args.push_back(file);
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  auto start = Clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  return CpuMs(usage);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  double ourWall = 0, peerWall = 0;
  double ours = OurCpuMs(ourWall);
  double peer = PeerCpuMs(peerWall);
  std::printf("CPU playing %d x %s: mivo %.0f ms in %.1f s (%.2f%% of a core)", kPlaysForCpu, "01 Dawn.mp3", ours,
              ourWall, ours / ourWall / 10);
  if (peer < 0) {
    std::printf(", gst-play-1.0 not available\n");
  } else {
    std::printf(", gst-play-1.0 %.0f ms in %.1f s (%.2f%%), ratio %.2f\n", peer, peerWall, peer / peerWall / 10,
                ours / peer);
  }
  benchmark::Shutdown();
  return 0;
}
