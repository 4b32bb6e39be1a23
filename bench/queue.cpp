// The play queue at library scale: 100,000 songs in 1,000 album folders. Choosing a song from a
// list (SetPlayMusic: the search, the reset of the shuffle history, the folder group, the load) and
// each step of a song shuffle cycle (the history lookup, the draw and the walk past played songs)
// must each stay under 5 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/AppState.h"
#include "platform/Device.h"
#include "platform/Format.h"
#include "platform/ScriptedPlayerControl.h"
#include "playback/PlayQueue.h"
#include "app/PlaybackSetup.h"

namespace {

using namespace mivo;

constexpr int kFolders = 1000;
constexpr int kSongsPerFolder = 100;

std::u16string SongPath(int folder, int song) {
  return platform::FormatString(64, u"\\Music\\F%04d\\S%03d.mp3", folder, song);
}

// A program state on a simulated device whose queue holds the whole library. The songs exist only
// as paths; the player reports each as missing, and those reports are dropped unread.
class LargeQueue {
 public:
  LargeQueue() : folder_(std::filesystem::temp_directory_path() / ("mivo-bench-queue-" + std::to_string(::getpid()))) {
    platform::DeviceOptions options;
    options.deviceFolder = folder_;
    options.manualClock = true;
    std::string error;
    device_ = platform::Device::Create(options, error);
    app_ = std::make_unique<AppState>(*device_, hooks_);
    app_->process.mainWindow = device_->Windows().CreateWindow(
        u"Mivo", u"Mivo", platform::WS_DISABLED,
        [this](platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
          return device_->Windows().DefWindowProc(window, message, wParam, lParam);
        });
    platform::Device& device = *device_;
    auto make = [&device]() -> std::unique_ptr<platform::PlayerControl> {
      return std::make_unique<platform::ScriptedPlayerControl>(device.Time(), device.Files(),
                                                               [](std::u16string_view) { return 200; });
    };
    std::u16string failure;
    CreatePlaybackEngine(*app_, make, failure);
    for (int folder = 0; folder < kFolders; ++folder)
      for (int song = 0; song < kSongsPerFolder; ++song)
        app_->playback.queue.entries.push_back(QueueEntry{SongPath(folder, song), 0, 0});
  }
  ~LargeQueue() {
    app_.reset();
    device_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  AppState& App() { return *app_; }
  void DropPlayerReports() { device_->Windows().RunPending(); }
  void Tick() { device_->ManualTime()->Advance(1); }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<platform::Device> device_;
  SubsystemHooks hooks_;
  std::unique_ptr<AppState> app_;
};

void BM_SetPlayMusicAcrossTheQueue(benchmark::State& state) {
  LargeQueue queue;
  const std::u16string paths[] = {SongPath(0, 10), SongPath(kFolders - 1, 90), SongPath(kFolders / 2, 50)};
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(PlayQueue(queue.App()).SetPlayMusic(paths[next++ % 3]));
    state.PauseTiming();
    queue.DropPlayerReports();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SetPlayMusicAcrossTheQueue)->Unit(benchmark::kMillisecond);

// Steps through whole shuffle cycles: every step looks the history up over the whole queue, and
// late in a cycle the draw walks past long runs of songs already played.
void BM_SongShuffleStep(benchmark::State& state) {
  LargeQueue queue;
  AppState& app = queue.App();
  app.settings.PlayShuffle = kShuffleSongs;
  app.settings.RepeatAlbum = kRepeatAll;
  PlayQueue(app).SetPlayMusic(SongPath(3, 3));
  // Most of a cycle already heard, so that the measured steps include the slow end of one.
  for (int i = 0; i < kFolders * kSongsPerFolder - 2000; ++i) {
    QueueEntry& entry = app.playback.queue.entries[static_cast<size_t>(i)];
    entry.playMark = 1;
    entry.playIdentity = i + 1;
  }
  app.playback.queue.identityCounter = kFolders * kSongsPerFolder - 2000;
  for (auto _ : state) {
    PlayQueue(app).LoadNorRMusic();
    state.PauseTiming();
    queue.DropPlayerReports();
    queue.Tick();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SongShuffleStep)->Unit(benchmark::kMillisecond)->Iterations(4000);

}  // namespace

BENCHMARK_MAIN();
