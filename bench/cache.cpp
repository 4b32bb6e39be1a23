// The library's start-up and shutdown with 100,000 songs (1,000 artists x 10 albums x 10 songs):
// reading "mivo.blt" and "mivo.plt" as start-up does in sub-list mode (goal: under 50 ms), and
// WriteLibraryCache writing both (goal: under 100 ms), each file replaced atomically.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "QuietLibraryHost.h"
#include "library/LibraryCache.h"
#include "library/LibraryState.h"
#include "platform/DeviceFileSystem.h"

namespace {

namespace fs = std::filesystem;

// The device-side program folder that the cache is written to and read from. The constructor
// creates the matching folder, root/Program Files/Mivo, so the files have somewhere to go.
constexpr std::u16string_view kProgram = u"\\Program Files\\Mivo";

// Widens each char to one UTF-16 code unit. The paths built below are plain ASCII, so they come
// through unchanged.
std::u16string Ascii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

struct CacheBench {
  CacheBench() {
    // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable buffer. If no folder
    // can be made, the benchmark aborts rather than run without a root.
    std::string pattern = (fs::temp_directory_path() / "mivo-bench-cache-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    root = pattern;
    fs::create_directories(root / "Program Files" / "Mivo");
    // 1,000 artists x 10 albums x 10 songs gives 100,000 library songs. Each song also gets one
    // queue entry with the same path.
    for (int artist = 0; artist < 1000; ++artist) {
      for (int album = 0; album < 10; ++album) {
        for (int song = 1; song <= 10; ++song) {
          char path[160];
          // The longest path, artist 999, album 9, song 10, is about 80 characters, well inside
          // the 160-byte buffer.
          std::snprintf(path, sizeof path, "\\Storage Card\\Music\\Artist Name %d\\Album Title %d\\%02d Song Title Number %d.mp3",
                        artist, album, song, song);
          library.LibrarySongs.push_back(Ascii(path));
          // playIdentity leaves out the album: artist 3, song 7 gives 307 in each of that artist's
          // ten albums.
          queue.entries.push_back(mivo::QueueEntry{.path = library.LibrarySongs.back(), .playMark = 0,
                                                   .playIdentity = artist * 100 + song});
        }
      }
    }
    // Makes both the write and the read behave as in sub-list mode.
    queue.subListMode = true;
  }
  ~CacheBench() { fs::remove_all(root); }

  fs::path root;
  mivo::platform::Diagnostics diagnostics;
  mivo::LibraryState library;
  mivo::PlayQueueState queue;
};

// Built once, on first use, and shared by both benchmarks, so making the 100,000 songs is never
// timed. The static's destructor removes the temporary tree at exit.
CacheBench& Bench() {
  static CacheBench bench;
  return bench;
}

void BM_WriteLibraryCache(benchmark::State& state) {
  CacheBench& bench = Bench();
  mivo::platform::DeviceFileSystem files(bench.root, bench.diagnostics);
  for (auto _ : state) mivo::WriteLibraryCache(bench.library, bench.queue, true, files, kProgram);
  state.counters["songs"] = static_cast<double>(bench.library.SongCount());
}
BENCHMARK(BM_WriteLibraryCache)->Unit(benchmark::kMillisecond)->UseRealTime();

// Start-up in sub-list mode: the playlist files, the library's songs and the queue.
void ReadLists(const mivo::platform::DeviceFileSystem& files, mivo::LibraryState& library, mivo::PlayQueueState& queue) {
  mivo::bench::QuietLibraryHost host;
  mivo::ReadBrowsePlayList(library, host, files, kProgram);
  mivo::ReadBrowseList(library, host, files, kProgram);
  mivo::ReadPlayList(queue, host, files, kProgram);
}

void BM_StartUpReadBrowseAndPlayList(benchmark::State& state) {
  CacheBench& bench = Bench();
  mivo::platform::DeviceFileSystem files(bench.root, bench.diagnostics);
  // Writes the files once before the loop, so every timed read finds them in place.
  mivo::WriteLibraryCache(bench.library, bench.queue, true, files, kProgram);
  for (auto _ : state) {
    // Start-up keeps the lists; only their reading counts.
    state.PauseTiming();
    // Fresh, empty states for each iteration, made while the timer is paused.
    auto library = std::make_unique<mivo::LibraryState>();
    auto queue = std::make_unique<mivo::PlayQueueState>();
    state.ResumeTiming();
    ReadLists(files, *library, *queue);
    state.PauseTiming();
    // Expects 100,000 songs, 100,000 queue entries and 10,000 albums (1,000 artists x 10). A
    // shorter read marks the run as failed instead of timing partial work.
    if (library->SongCount() != 100000 || queue->entries.size() != 100000 || library->AlbumCount() != 10000) {
      state.SkipWithError("the lists did not read back whole");
    }
    // Freeing the 100,000-entry lists happens while paused, so their teardown does not count as
    // reading.
    library.reset();
    queue.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartUpReadBrowseAndPlayList)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
