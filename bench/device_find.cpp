// Walks a library-sized tree (200 artists x 10 albums x 10 songs) through the device file system's
// find-first/find-next, as the library scan does, and compares it with `find` on the same tree.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "PeerRatio.h"
#include "RunProgram.h"
#include "platform/DeviceFileSystem.h"

namespace {

namespace fs = std::filesystem;
using mivo::platform::DeviceFileSystem;
using mivo::platform::Diagnostics;
using mivo::platform::FindData;

// Builds 200 artist folders, 2,000 album folders and 20,000 empty song files under a fresh
// temporary folder. It aborts if the folder cannot be made.
fs::path MakeLibrary() {
  std::string pattern = (fs::temp_directory_path() / "mivo-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  const fs::path root = pattern;
  for (int artist = 0; artist < 200; ++artist) {
    for (int album = 0; album < 10; ++album) {
      const fs::path folder = root / ("Artist " + std::to_string(artist)) / ("Album " + std::to_string(album));
      fs::create_directories(folder);
      for (int song = 0; song < 10; ++song) {
        // Constructing the temporary stream creates the empty file, for example "03 Song number
        // 3.mp3".
        std::ofstream(folder / ("0" + std::to_string(song) + " Song number " + std::to_string(song) + ".mp3"));
      }
    }
  }
  return root;
}

const fs::path& Library() {
  // Made once, on first use, so both benchmarks and the ratio walk the same tree. main removes it
  // at the end.
  static const fs::path root = MakeLibrary();
  return root;
}

// Counts each entry that Next returns, adding the entries of every non-hidden subfolder through
// recursion.
size_t Walk(const DeviceFileSystem& files, const std::u16string& folder) {
  size_t count = 0;
  // The root is passed as u"", so the first pattern is "\*" and each deeper one adds "\" plus the
  // subfolder name.
  DeviceFileSystem::Finder finder = files.Find(folder + u"\\*");
  FindData entry;
  while (finder.Next(entry)) {
    ++count;
    if (entry.IsDirectory() && !entry.IsHidden()) count += Walk(files, folder + u"\\" + entry.name);
  }
  return count;
}

void WalkLibrary() {
  // A new file system object on each walk, so its setup is part of every timed walk.
  Diagnostics diagnostics;
  const DeviceFileSystem files(Library(), diagnostics);
  // Keeps the count live so the walk is not optimised away.
  benchmark::DoNotOptimize(Walk(files, u""));
}

void RunFind() {
  // Spawns find directly with its output sent to /dev/null. A failed start or a non-zero exit
  // aborts the benchmark.
  mivo::bench::RunProgram({"find", Library().string()});
}

void BM_FinderWalk(benchmark::State& state) {
  for (auto _ : state) WalkLibrary();
}
BENCHMARK(BM_FinderWalk)->Unit(benchmark::kMillisecond);

void BM_FindCommand(benchmark::State& state) {
  for (auto _ : state) RunFind();
}
BENCHMARK(BM_FindCommand)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  // The goal is only shown in the label. Unlike PrintFastestPeerRatio's goal argument,
  // PrintPeerRatio does not check it.
  mivo::bench::PrintPeerRatio("Finder walk (goal: ratio <= 1.30)", WalkLibrary, "find", RunFind);
  benchmark::Shutdown();
  // Removed only after every benchmark and the ratio have used the tree.
  fs::remove_all(Library());
  return 0;
}
