// Ogg files: pages and their checksums, the identification header among the pages that begin
// streams, the comment header joined across pages with its base64 pictures, Ogg FLAC's picture
// packets and the backward search for the last page. Each input is read as it is and once more
// with every page's checksum set right, so that mutations reach past the checksums.
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <vector>

#include "library/ByteSource.h"
#include "library/OggPages.h"
#include "library/OggReader.h"

namespace {

void Read(std::span<const uint8_t> bytes) {
  mivo::MemorySource source(bytes);
  if (auto stream = mivo::ReadOggStream(source)) {
    for (bool wantPicture : {false, true}) {
      mivo::TagInfo info;
      std::optional<std::vector<uint8_t>> picture;
      mivo::ReadOggTags(source, *stream, wantPicture, info, picture);
    }
  }
}

// Sets the checksum of every page that lies whole in the bytes, wherever a capture pattern is.
std::vector<uint8_t> WithChecksumsSet(std::span<const uint8_t> bytes) {
  std::vector<uint8_t> fixed(bytes.begin(), bytes.end());
  for (size_t at = 0; at + mivo::kOggPageHeader <= fixed.size(); ++at) {
    if (fixed[at] != 'O' || fixed[at + 1] != 'g' || fixed[at + 2] != 'g' || fixed[at + 3] != 'S') continue;
    const size_t segments = fixed[at + 26];
    if (at + mivo::kOggPageHeader + segments > fixed.size()) continue;
    const uint8_t* lacing = fixed.data() + at + mivo::kOggPageHeader;
    const size_t length = mivo::kOggPageHeader + segments + std::accumulate(lacing, lacing + segments, size_t{0});
    if (at + length > fixed.size()) continue;
    for (size_t i = 22; i < 26; ++i) fixed[at + i] = 0;
    const uint32_t crc = mivo::OggChecksum(std::span(fixed).subspan(at, length));
    for (size_t i = 0; i < 4; ++i) fixed[at + 22 + i] = static_cast<uint8_t>(crc >> (8 * i));
  }
  return fixed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  Read(bytes);
  Read(WithChecksumsSet(bytes));
  return 0;
}
