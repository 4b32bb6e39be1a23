// MPEG audio recognition and the frame scan that gives a file's duration.
#include <cstddef>
#include <cstdint>

#include "library/ByteSource.h"
#include "library/MpegAudioScanner.h"
#include "library/MpegFrameHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  mivo::LooksLikeMpegAudio(bytes);
  mivo::MemorySource source(bytes);
  mivo::ScanMpegStream(source);
  return 0;
}
