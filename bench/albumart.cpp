// The album art worker filling a library of 2,000 albums (each with a song and the demo library's
// cover beside it) while a stand-in main loop runs turns that look at the table as the album flow's
// drawing does. Reports the main loop's longest turn, which must stay far below a frame (and next to it
// the longest of the same turns with the worker idle, which is the machine's scheduling alone): the worker
// shares nothing with the main thread but the short publication of each record.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "QuietLibraryHost.h"
#include "library/AlbumArt.h"
#include "library/AlbumArtWorker.h"
#include "library/AlbumTable.h"
#include "platform/DeviceFileSystem.h"
#include "platform/PictureDecoder.h"
#include "platform/Text.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kAlbums = 2000;
// Far beyond what filling the table takes; a worker that never runs its pass ends the benchmark with
// an error instead of holding it for ever.
constexpr auto kDeadline = std::chrono::minutes(5);
constexpr const char* kCoverFile = "demo/Aurora Tones/Night Songs/folder.jpg";

std::string ReadSource(const char* relative) {
  std::ifstream in(fs::path(MIVO_SOURCE_DIR) / relative, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void Write(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct Library {
  fs::path root = fs::temp_directory_path() / ("mivo-bench-albumart-" + std::to_string(::getpid()));
  Library() {
    const std::string cover = ReadSource(kCoverFile);
    const std::string song = ReadSource("tests/fixtures/tags/id3v23.mp3");
    fs::create_directories(root / "Program");
    for (int i = 0; i < kAlbums; ++i) {
      const fs::path folder = root / "Music" / ("Artist " + std::to_string(i / 10)) / ("Album " + std::to_string(i));
      fs::create_directories(folder);
      Write(folder / "01 Song.mp3", song);
      Write(folder / "cover.jpg", cover);
    }
  }
  ~Library() { fs::remove_all(root); }
};

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

size_t FilledAlbums(const mivo::LibraryState& library) {
  size_t filled = 0;
  for (size_t i = 1; i <= static_cast<size_t>(kAlbums); ++i) filled += mivo::ArtCachedOf(library.AlbumTable[i]) != 0;
  return filled;
}

// One turn of the stand-in main loop: every filled record's thumbnail is looked at, as drawing the
// flow does for the covers it shows.
Clock::duration TimedTurn(const mivo::LibraryState& library) {
  const auto start = Clock::now();
  uint32_t sum = 0;
  for (size_t i = 1; i <= static_cast<size_t>(kAlbums); ++i) {
    const mivo::Album& album = library.AlbumTable[i];
    if (mivo::ArtCachedOf(album) != 0 && album.thumbnail.HasPixels()) sum += album.thumbnail.Row(0)[0];
  }
  benchmark::DoNotOptimize(sum);
  return Clock::now() - start;
}

void BM_AlbumArtWorkerWithMainLoop(benchmark::State& state) {
  Library host;
  mivo::platform::Diagnostics diagnostics;
  mivo::platform::DeviceFileSystem files(host.root, diagnostics);
  mivo::Display display;
  display.SetUpBackBuffer(480, 800, mivo::kRgb565);
  for (auto _ : state) {
    state.PauseTiming();
    mivo::LibraryState library;
    for (int i = 0; i < kAlbums; ++i) {
      library.AlbumFolders.push_back(
          {u"\\Music\\Artist " + mivo::platform::text::FromUtf8(std::to_string(i / 10)) + u"\\Album " +
           mivo::platform::text::FromUtf8(std::to_string(i))});
    }
    mivo::AlbumArtPass pass;
    mivo::bench::QuietLibraryHost host([&pass] { pass.AbortAndWait(); });
    mivo::AssignAF(library, host);
    std::atomic<bool> quit{false};
    mivo::WorkerEvents events;
    mivo::AlbumArtWorkerSetup setup{library, files, display, pass, quit, u"\\Program", 120, false, true, {}};
    state.ResumeTiming();

    const auto start = Clock::now();
    std::thread worker([&] { mivo::RunAlbumArtWorker(setup, events); });
    std::vector<Clock::duration> turnTimes;
    bool started = false;
    // Building the table ended any pass; as the album flow does, passes are allowed again right
    // before the work signal.
    pass.Allow();
    while (FilledAlbums(library) < static_cast<size_t>(kAlbums) && Clock::now() - start < kDeadline) {
      if (!started) events.work.Set();  // repeated until the worker's pass has begun
      started = started || pass.Running();
      turnTimes.push_back(TimedTurn(library));
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const auto total = Clock::now() - start;
    quit.store(true);
    events.stop.Set();
    worker.join();
    if (FilledAlbums(library) < static_cast<size_t>(kAlbums)) {
      state.SkipWithError("the worker did not fill the album table");
      break;
    }
    state.counters["albums"] = kAlbums;
    state.counters["cache_s"] = std::chrono::duration<double>(total).count();
    std::sort(turnTimes.begin(), turnTimes.end());
    state.counters["turns"] = static_cast<double>(turnTimes.size());
    state.counters["longest_turn_ms"] = Milliseconds(turnTimes.back());
    state.counters["p99_turn_ms"] = Milliseconds(turnTimes[turnTimes.size() * 99 / 100]);
    // The same turns with the worker idle: what the machine's scheduling alone gives.
    Clock::duration longestIdleTurn{};
    for (int i = 0; i < 300; ++i) {
      longestIdleTurn = std::max(longestIdleTurn, TimedTurn(library));
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    state.counters["longest_idle_turn_ms"] = Milliseconds(longestIdleTurn);
  }
}
BENCHMARK(BM_AlbumArtWorkerWithMainLoop)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
