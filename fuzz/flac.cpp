// FLAC files: the marker after an optional ID3v2 tag, the metadata block walk, the Vorbis comment
// and the choice and extraction of the pictures.
#include <cstddef>
#include <cstdint>

#include "library/ByteSource.h"
#include "library/FlacReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mivo::MemorySource source(std::span<const uint8_t>(data, size));
  if (auto stream = mivo::ReadFlacStream(source)) {
    for (bool wantPicture : {false, true}) {
      mivo::TagInfo info;
      std::optional<std::vector<uint8_t>> picture;
      mivo::ReadFlacTags(source, *stream, wantPicture, info, picture);
    }
  }
  return 0;
}
