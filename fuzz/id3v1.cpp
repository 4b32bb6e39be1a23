// ID3v1 tags: the last 128 bytes of a file.
#include <cstddef>
#include <cstdint>

#include "library/Id3v1Reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  if (bytes.size() > mivo::kId3v1Length) bytes = bytes.last(mivo::kId3v1Length);
  mivo::TagInfo info;
  mivo::ParseId3v1Tag(bytes, info);
  return 0;
}
