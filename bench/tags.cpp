// The tag reader against TagLib (FileRef with fast audio properties) on a corpus of a few hundred
// files of each type, reading the same fields: duration, title, artist, album, year and track.
// FLAC and Ogg files get their audio repeated to a realistic size, so that the start and the end
// of a file (where both readers look) lie apart as in real files.
// Both read every file of a type in the same run, with the files in the page cache (warm) and
// after asking the kernel to drop them (cold). Prints per type the time per file of each, their
// ratio, and the largest difference between the two durations.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <audioproperties.h>
#include <fileref.h>
#include <tag.h>

#include "PeerRatio.h"
#include "library/TagReader.h"
#include "platform/DeviceFileSystem.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCopies = 300;

// Where the audio of a FLAC or Ogg file begins: after the metadata blocks, or at the first page
// with a granule position beyond the headers'. The whole file when it cannot be told.
size_t FlacAudioStart(const std::string& bytes) {
  size_t at = 0;
  if (bytes.compare(0, 3, "ID3") == 0 && bytes.size() >= 10)
    at = 10 + ((bytes[6] & 0x7F) << 21 | (bytes[7] & 0x7F) << 14 | (bytes[8] & 0x7F) << 7 | (bytes[9] & 0x7F));
  at = at + 4 <= bytes.size() && bytes.compare(at, 4, "fLaC") == 0 ? at + 4 : bytes.size();
  while (at + 4 <= bytes.size()) {
    const auto* header = reinterpret_cast<const uint8_t*>(bytes.data() + at);
    at += 4 + ((size_t{header[1]} << 16) | (size_t{header[2]} << 8) | header[3]);
    if (header[0] & 0x80) return std::min(at, bytes.size());
  }
  return bytes.size();
}
size_t OggAudioStart(const std::string& bytes) {
  size_t at = 0;
  while (at + 27 <= bytes.size() && bytes.compare(at, 4, "OggS") == 0) {
    const auto* page = reinterpret_cast<const uint8_t*>(bytes.data() + at);
    int64_t granule = 0;
    std::memcpy(&granule, page + 6, 8);
    if (granule != 0 && granule != -1) return at;
    size_t length = 27 + page[26];
    for (int i = 0; i < page[26]; ++i) length += page[27 + i];
    at += length;
  }
  return bytes.size();
}

// The audio repeated (whole pages or frames, the last page last) to about `kGrownSize` bytes.
constexpr size_t kGrownSize = 256 * 1024;
std::string Grown(const std::string& bytes, size_t audioStart) {
  const std::string audio = bytes.substr(audioStart);
  std::string grown = bytes.substr(0, audioStart);
  while (!audio.empty() && grown.size() < kGrownSize) grown += audio;
  return grown;
}
std::string GrowFlac(const std::string& bytes) { return Grown(bytes, FlacAudioStart(bytes)); }
std::string GrowOgg(const std::string& bytes) { return Grown(bytes, OggAudioStart(bytes)); }

struct FileType {
  const char* name;
  std::vector<const char*> fixtures;  // copies cycle through these
  const char* extension;
  int audioRepeats;  // a constant-bitrate MP3's frames are repeated to reach a realistic size
  std::string (*grow)(const std::string&) = nullptr;
};

const std::vector<FileType> kTypes = {
    {"mp3-cbr", {"id3v24.mp3", "id3v23.mp3", "id3v1.mp3"}, ".mp3", 40},
    {"mp3-vbr", {"vbr_xing.mp3", "vbr_xing_mpeg25.mp3"}, ".mp3", 0},
    {"mp3-info", {"cbr_info_mpeg2_mono32k.mp3", "cbr_info_mpeg1_stereo64k.mp3"}, ".mp3", 0},
    {"mp2", {"layer2.mp2"}, ".mp2", 0},
    {"wav", {"pcm_u8.wav", "ms_adpcm.wav", "ima_adpcm.wav"}, ".wav", 0},
    {"aac-adts", {"adts.aac"}, ".aac", 0},
    {"m4a", {"tagged.m4a"}, ".m4a", 0},
    {"3gp", {"tagged.3gp", "plain.3gp"}, ".3gp", 0},
    {"wma", {"song.wma"}, ".wma", 0},
    {"flac", {"tagged.flac", "id3v2.flac", "hires.flac"}, ".flac", 0, GrowFlac},
    {"vorbis", {"tagged.ogg", "long.ogg"}, ".ogg", 0, GrowOgg},
    {"opus", {"tagged.opus", "ffmpeg.opus"}, ".opus", 0, GrowOgg},
    {"ogg-flac", {"ogg_flac.oga"}, ".oga", 0, GrowOgg},
};

std::string ReadHostFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

fs::path FixturePath(const char* name) { return fs::path(MIVO_SOURCE_DIR) / "tests/fixtures/tags" / name; }

fs::path MakeCorpus() {
  std::string pattern = (fs::temp_directory_path() / "mivo-tags-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  const fs::path root = pattern;
  std::string cbrFrames = ReadHostFile(FixturePath("cbr_mpeg1_l3.mp3"));
  for (const FileType& type : kTypes) {
    fs::create_directories(root / type.name);
    for (int i = 0; i < kCopies; ++i) {
      std::string bytes = ReadHostFile(FixturePath(type.fixtures[i % type.fixtures.size()]));
      if (type.audioRepeats > 0) {
        // Keep the tags of the fixture, put a longer constant-bitrate stream behind them.
        std::string audio;
        for (int r = 0; r < type.audioRepeats; ++r) audio += cbrFrames;
        bool hasId3v1 = bytes.size() >= 128 && bytes.compare(bytes.size() - 128, 3, "TAG") == 0;
        std::string v1 = hasId3v1 ? bytes.substr(bytes.size() - 128) : "";
        size_t tagEnd = 0;
        if (bytes.compare(0, 3, "ID3") == 0)
          tagEnd = 10 + ((bytes[6] & 0x7F) << 21 | (bytes[7] & 0x7F) << 14 | (bytes[8] & 0x7F) << 7 | (bytes[9] & 0x7F));
        bytes = bytes.substr(0, tagEnd) + audio + v1;
      }
      if (type.grow) bytes = type.grow(bytes);
      std::ofstream(root / type.name / ("song " + std::to_string(i) + type.extension), std::ios::binary) << bytes;
    }
  }
  return root;
}

const fs::path& Corpus() {
  static const fs::path root = MakeCorpus();
  return root;
}

std::vector<std::string> HostFiles(const FileType& type) {
  std::vector<std::string> files;
  for (int i = 0; i < kCopies; ++i)
    files.push_back((Corpus() / type.name / ("song " + std::to_string(i) + type.extension)).string());
  return files;
}

std::vector<std::u16string> DeviceFiles(const FileType& type) {
  std::vector<std::u16string> files;
  for (int i = 0; i < kCopies; ++i) {
    std::string path = std::string("\\") + type.name + "\\song " + std::to_string(i) + type.extension;
    files.emplace_back(path.begin(), path.end());
  }
  return files;
}

void DropFromCache(const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    int fd = ::open(file.c_str(), O_RDONLY);
    if (fd < 0) continue;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
  }
}

struct Reading {
  int seconds = 0;
  bool read = false;
};

Reading ReadOurs(mivo::TagReader& reader, const std::u16string& path) {
  Reading result;
  if (reader.Open(path)) {
    result.read = true;
    result.seconds = reader.DurationSeconds();
    mivo::TagInfo tags;
    reader.ReadTags(tags, false, u"");
    benchmark::DoNotOptimize(tags);
  }
  reader.Close();
  return result;
}

Reading ReadTagLib(const std::string& path) {
  Reading result;
  TagLib::FileRef file(path.c_str(), true, TagLib::AudioProperties::Fast);
  if (file.isNull() || !file.audioProperties()) return result;
  result.read = true;
  result.seconds = file.audioProperties()->lengthInSeconds();
  if (TagLib::Tag* tag = file.tag()) {
    benchmark::DoNotOptimize(tag->title());
    benchmark::DoNotOptimize(tag->artist());
    benchmark::DoNotOptimize(tag->album());
    benchmark::DoNotOptimize(tag->year());
    benchmark::DoNotOptimize(tag->track());
  }
  return result;
}

struct Peers {
  mivo::platform::Diagnostics diagnostics;
  mivo::platform::DeviceFileSystem fileSystem{Corpus(), diagnostics};
  mivo::TagReader reader{fileSystem};
};

void OursAll(Peers& peers, const std::vector<std::u16string>& files) {
  for (const auto& file : files) benchmark::DoNotOptimize(ReadOurs(peers.reader, file));
}
void TagLibAll(const std::vector<std::string>& files) {
  for (const auto& file : files) benchmark::DoNotOptimize(ReadTagLib(file));
}

void BM_Ours(benchmark::State& state, const FileType* type) {
  Peers peers;
  auto files = DeviceFiles(*type);
  for (auto _ : state) OursAll(peers, files);
  state.SetItemsProcessed(state.iterations() * kCopies);
}
void BM_TagLib(benchmark::State& state, const FileType* type) {
  auto files = HostFiles(*type);
  for (auto _ : state) TagLibAll(files);
  state.SetItemsProcessed(state.iterations() * kCopies);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

std::string Ratio(double ours, double peer, bool both) {
  if (!both) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", ours / peer);
  return text;
}

void PrintComparison() {
  std::printf("\n%-9s %6s %6s | %9s %9s %6s | %9s %9s %6s | %s\n", "type", "ours", "taglib", "warm ours",
              "taglib", "ratio", "cold ours", "taglib", "ratio", "max |duration diff| s");
  Peers peers;
  for (const FileType& type : kTypes) {
    auto hostFiles = HostFiles(type);
    auto deviceFiles = DeviceFiles(type);
    int oursRead = 0, peerRead = 0, maxDiff = 0;
    for (int i = 0; i < kCopies; ++i) {
      Reading ours = ReadOurs(peers.reader, deviceFiles[i]);
      Reading peer = ReadTagLib(hostFiles[i]);
      oursRead += ours.read;
      peerRead += peer.read;
      if (ours.read && peer.read) maxDiff = std::max(maxDiff, std::abs(ours.seconds - peer.seconds));
    }
    double warmOurs = mivo::bench::MedianMilliseconds([&] { OursAll(peers, deviceFiles); }) / kCopies;
    double warmPeer = mivo::bench::MedianMilliseconds([&] { TagLibAll(hostFiles); }) / kCopies;
    // Cold runs alternate between the two, so that a change in the machine's load hits both.
    std::vector<double> coldOursRuns, coldPeerRuns;
    for (int run = 0; run < 7; ++run) {
      DropFromCache(hostFiles);
      coldOursRuns.push_back(mivo::bench::MedianMilliseconds([&] { OursAll(peers, deviceFiles); }, 1));
      DropFromCache(hostFiles);
      coldPeerRuns.push_back(mivo::bench::MedianMilliseconds([&] { TagLibAll(hostFiles); }, 1));
    }
    double coldOurs = Median(coldOursRuns) / kCopies;
    double coldPeer = Median(coldPeerRuns) / kCopies;
    // Where one side recognises none of the files, its time is that of giving up: no ratio then.
    const bool both = oursRead > 0 && peerRead > 0;
    const std::string diff = both ? std::to_string(maxDiff) : oursRead == 0 ? "ours reads none" : "taglib reads none";
    std::printf("%-9s %6d %6d | %7.4fms %7.4fms %6s | %7.4fms %7.4fms %6s | %s\n", type.name, oursRead, peerRead,
                warmOurs, warmPeer, Ratio(warmOurs, warmPeer, both).c_str(), coldOurs, coldPeer,
                Ratio(coldOurs, coldPeer, both).c_str(), diff.c_str());
  }
  std::printf("(columns ours/taglib: files of %d each type recognised; ratio = ours / taglib time per file,\n"
              " \"-\" where one side recognises none)\n",
              kCopies);
}

}  // namespace

int main(int argc, char** argv) {
  for (const FileType& type : kTypes) {
    benchmark::RegisterBenchmark((std::string("Ours/") + type.name).c_str(), BM_Ours, &type);
    benchmark::RegisterBenchmark((std::string("TagLib/") + type.name).c_str(), BM_TagLib, &type);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  PrintComparison();
  benchmark::Shutdown();
  fs::remove_all(Corpus());
  return 0;
}
