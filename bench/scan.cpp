// The library scan on a synthetic library (200 artists x 10 albums x 10 songs, with covers, playlists,
// hidden folders and other files), compared with `find ROOT -type f` on the same tree in the same
// run, warm cache. Then the resident memory of the library lists filled for 100,000 songs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "PeerRatio.h"
#include "QuietLibraryHost.h"
#include "RunProgram.h"
#include "library/AlbumTable.h"
#include "library/LibraryScan.h"
#include "library/LibraryState.h"
#include "platform/DeviceFileSystem.h"
#include "platform/Text.h"

namespace {

namespace fs = std::filesystem;

// 200 × 10 × 10 = 20,000 visible songs, the count that Scan requires.
constexpr int kArtists = 200;
constexpr int kAlbumsPerArtist = 10;
constexpr int kSongsPerAlbum = 10;

// Each file gets one zero byte.
void Touch(const fs::path& file) { std::ofstream(file).put('\0'); }

void MakeAlbum(const fs::path& folder, int album) {
  fs::create_directories(folder);
  for (int song = 1; song <= kSongsPerAlbum; ++song) {
    char name[64];
    // Songs 3, 6 and 9 get .m4a and the rest .mp3. For example, "03 Song Title Number 3.m4a".
    std::snprintf(name, sizeof name, "%02d Song Title Number %d.%s", song, song, song % 3 ? "mp3" : "m4a");
    Touch(folder / name);
  }
  // Files that are not songs; only album 0 of each artist gets a playlist.
  Touch(folder / "folder.jpg");
  Touch(folder / "notes.txt");
  if (album % 10 == 0) Touch(folder / "favourites.m3u");
}

fs::path MakeLibrary() {
  // mkdtemp fills in the XXXXXX inside the string's own buffer, so pattern then names the real
  // folder.
  std::string pattern = (fs::temp_directory_path() / "mivo-bench-scan-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  // The scan reaches this folder as \Storage Card\Music.
  const fs::path root = fs::path(pattern) / "Storage Card" / "Music";
  for (int artist = 0; artist < kArtists; ++artist) {
    const fs::path artistFolder = root / ("Artist Name " + std::to_string(artist));
    for (int album = 0; album < kAlbumsPerArtist; ++album) {
      MakeAlbum(artistFolder / ("Album Title " + std::to_string(album)), album);
    }
    // Artists 0, 20, …, 180 get a hidden album: 10 albums and 100 songs that Scan's exact count
    // leaves out.
    if (artist % 20 == 0) MakeAlbum(artistFolder / ".hidden" / "Old Album", 0);
    Touch(artistFolder / "artist.jpg");
  }
  Touch(root / "all.m3u");
  Touch(root / "party.pls");
  // Returns the temporary folder itself, so that ~Library removes the whole tree.
  return fs::path(pattern);
}

struct Library {
  fs::path deviceFolder = MakeLibrary();
  ~Library() { fs::remove_all(deviceFolder); }
};

const fs::path& DeviceFolder() {
  // Built once, on first call, and removed at exit.
  static const Library library;
  return library.deviceFolder;
}

size_t Scan() {
  mivo::platform::Diagnostics diagnostics;
  const mivo::platform::DeviceFileSystem files(DeviceFolder(), diagnostics);
  mivo::LibraryState library;
  const size_t songs = mivo::SearchLibrary(library, files, u"\\Storage Card\\Music");
  // The count must be exactly 20,000, which also requires the hidden albums to be skipped.
  if (songs != size_t{kArtists} * kAlbumsPerArtist * kSongsPerAlbum) std::abort();
  return songs;
}

void RunFind() {
  // Lists every file under the same folder that Scan searches.
  mivo::bench::RunProgram({"find", (DeviceFolder() / "Storage Card" / "Music").string(), "-type", "f"});
}

void BM_SearchLibrary(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Scan());
}
BENCHMARK(BM_SearchLibrary)->Unit(benchmark::kMillisecond);

void BM_FindCommand(benchmark::State& state) {
  for (auto _ : state) RunFind();
}
BENCHMARK(BM_FindCommand)->Unit(benchmark::kMillisecond);

size_t ResidentBytes() {
  // The second field of statm is resident pages, converted to bytes by the page size.
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0;
  size_t resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

std::u16string Text(const char* format, int a, int b) {
  char text[128];
  std::snprintf(text, sizeof text, format, a, b);
  return mivo::platform::text::FromAscii(text);
}

// The lists as a scan of 10,000 albums of 10 songs each leaves them, with the album table built.
void PrintListMemory() {
  const size_t before = ResidentBytes();
  mivo::LibraryState library;
  library.LibraryRoot = u"\\Storage Card\\Music";
  for (int album = 0; album < 10000; ++album) {
    const std::u16string folder =
        library.LibraryRoot + Text("\\Artist Name %d\\Album Title %d", album / kAlbumsPerArtist, album);
    library.AlbumFolders.push_back(mivo::RowEntry{.text = folder});
    for (int song = 1; song <= kSongsPerAlbum; ++song) {
      library.LibrarySongs.push_back(folder + Text("\\%02d Song Title Number %d.mp3", song, song));
    }
    if (album % 10 == 0) library.PlaylistFiles.push_back(folder + u"\\favourites.m3u");
  }
  mivo::bench::QuietLibraryHost host;
  mivo::AssignAF(library, host);
  // The figure is the growth in resident memory between the two readings, so anything else
  // allocated in between counts too.
  const size_t filled = ResidentBytes();
  std::printf("library lists for %zu songs in %zu albums: %.1f MB resident (goal: under 40 MB)\n", library.SongCount(),
              library.AlbumCount(), static_cast<double>(filled - before) / (1024.0 * 1024.0));
}

}  // namespace

int main(int argc, char** argv) {
  // Measured first, before the tree is built or any scan has run.
  PrintListMemory();
  benchmark::Initialize(&argc, argv);
  // Builds the tree and warms the cache before any timing.
  Scan();  // builds the tree and warms the cache
  benchmark::RunSpecifiedBenchmarks();
  mivo::bench::PrintPeerRatio("SearchLibrary (goal: ratio <= 1.30)", Scan, "find -type f", RunFind);
  benchmark::Shutdown();
  return 0;
}
