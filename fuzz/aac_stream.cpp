// Raw AAC files (ADTS, ADIF, headerless): recognition through the decoder and the length estimate.
#include <cstddef>
#include <cstdint>

#include "library/AacStreamReader.h"
#include "library/ByteSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mivo::MemorySource source(std::span<const uint8_t>(data, size));
  mivo::ReadAacStream(source);
  return 0;
}
