// WAV files: the RIFF walk, the format block and the sample count.
#include <cstddef>
#include <cstdint>

#include "library/ByteSource.h"
#include "library/WavReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mivo::MemorySource source(std::span<const uint8_t>(data, size));
  mivo::platform::AudioCompressionManager acm;
  mivo::ReadWavStream(source, acm);
  return 0;
}
