// ID3v2 tags: frame walk, text encodings and picture extraction.
#include <cstddef>
#include <cstdint>

#include "library/Id3v2Reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  for (bool rawPicture : {false, true}) {
    mivo::TagInfo info;
    std::optional<std::vector<uint8_t>> picture;
    mivo::ParseId3v2Tag(bytes, mivo::Id3v2Options{true, rawPicture}, info, picture);
  }
  return 0;
}
