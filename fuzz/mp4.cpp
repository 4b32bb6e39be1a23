// MP4, M4A and 3GP files: the box walk to the AAC track and to the metadata list, and the decoder
// check of the track's configuration.
#include <cstddef>
#include <cstdint>

#include "library/AacDecoder.h"
#include "library/ByteSource.h"
#include "library/Mp4Reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mivo::MemorySource source(std::span<const uint8_t>(data, size));
  mivo::HasFileTypeBox(source);
  if (auto track = mivo::FindFirstAacTrack(source)) {
    track->LengthMs();
    mivo::AacDecoder::AcceptsConfig(track->decoderConfig);
  }
  mivo::ReadMp4Metadata(source);
  return 0;
}
