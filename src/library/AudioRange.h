// The part of a file that holds audio, with the tags at either end left out.
#pragma once

#include <cstdint>

#include "library/ByteSource.h"

namespace mivo {

struct AudioRange {
  uint64_t begin = 0;
  uint64_t end = 0;
  uint64_t Size() const { return end - begin; }
};

// After an ID3v2 tag at the start (when it fits the file) and before an ID3v1 tag at the end.
AudioRange FindAudioRange(ByteSource& source);

}  // namespace mivo
