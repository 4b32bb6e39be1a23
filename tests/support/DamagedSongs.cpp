#include "support/DamagedSongs.h"

#include <array>
#include <random>

#include "support/TempDir.h"

namespace mivo::test {

std::vector<std::string> WriteDamagedSongs(const std::filesystem::path& folder, int count) {
  static constexpr std::array kSources = {"cbr_mpeg1_l3.mp3", "layer2.mp2", "pcm_u8.wav", "adts.aac",
                                          "tagged.m4a",       "tagged.3gp", "song.wma",   "vbr_xing.mp3",
                                          "ms_adpcm.wav",     "plain.3gp"};
  // Where each copy is cut, in per cent of the file: from the headers alone to most of the sound.
  static constexpr std::array kCuts = {3, 20, 45, 70, 90};
  const std::filesystem::path fixtures = std::filesystem::path(MIVO_SOURCE_DIR) / "tests/fixtures/tags";
  std::mt19937 random(26);
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    const std::filesystem::path source = kSources[static_cast<size_t>(i) % kSources.size()];
    const int cut = kCuts[static_cast<size_t>(i / static_cast<int>(kSources.size())) % kCuts.size()];
    std::string bytes = ReadFile(fixtures / source);
    bytes.resize(bytes.size() * static_cast<size_t>(cut) / 100);
    // Every other copy goes on with noise, as a copy whose last blocks were never written does.
    if (i % 2 == 1)
      for (int n = 0; n < 2048; ++n) bytes.push_back(static_cast<char>(random()));
    names.push_back("damaged" + std::to_string(i) + source.extension().string());
    WriteFile(folder / names.back(), bytes);
  }
  return names;
}

}  // namespace mivo::test
