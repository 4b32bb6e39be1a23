// The tag reader refusing huge damaged files: sparse files of 10 GB holding a WAV header with no
// data chunk after it, and an ID3 tag followed by zeros with no MPEG frame. Each must be refused
// without reading the file through (goal: under 50 ms per file, cold from the tag reader's view:
// each open starts with a fresh reader).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "library/TagReader.h"
#include "platform/DeviceFileSystem.h"

namespace {

namespace fs = std::filesystem;

constexpr uint64_t kFileSize = uint64_t{10} << 30;

std::string LittleEndian(uint32_t value, int width) {
  std::string bytes;
  for (int i = 0; i < width; ++i) bytes.push_back(static_cast<char>(value >> (8 * i)));
  return bytes;
}

std::string WavHeader() {
  const std::string format = LittleEndian(1, 2) + LittleEndian(2, 2) + LittleEndian(44100, 4) +
                             LittleEndian(176400, 4) + LittleEndian(4, 2) + LittleEndian(16, 2);
  return "RIFF" + LittleEndian(0xFFFFFFF0, 4) + "WAVE" + "fmt " + LittleEndian(16, 4) + format;
}

std::string Id3Tag() {
  const std::string title = std::string("\0Title", 6);
  const std::string frame = "TIT2" + std::string("\0\0\0\x06\0\0", 6) + title;
  const std::string size = {0, 0, 0, static_cast<char>(frame.size())};
  return "ID3" + std::string("\x03\0\0", 3) + size + frame;
}

struct SparseFiles {
  SparseFiles() {
    std::string pattern = (fs::temp_directory_path() / "mivo-bench-damaged-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    root = pattern;
    Make("huge.wav", WavHeader());
    Make("huge.mp3", Id3Tag());
  }
  ~SparseFiles() { fs::remove_all(root); }
  void Make(const char* name, const std::string& head) const {
    std::ofstream(root / name, std::ios::binary) << head;
    fs::resize_file(root / name, kFileSize);
  }
  fs::path root;
};

const SparseFiles& Files() {
  static const SparseFiles files;
  return files;
}

void BM_RefuseSparse10GB(benchmark::State& state, const char16_t* name) {
  mivo::platform::Diagnostics diagnostics;
  mivo::platform::DeviceFileSystem files(Files().root, diagnostics);
  for (auto _ : state) {
    mivo::TagReader reader(files);
    if (reader.Open(name)) state.SkipWithError("a damaged file was taken");
  }
}
BENCHMARK_CAPTURE(BM_RefuseSparse10GB, wav_header_then_nothing, u"\\huge.wav")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RefuseSparse10GB, id3_tag_then_zeros, u"\\huge.mp3")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
