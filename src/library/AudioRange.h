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

// Where an ID3v2 tag at the start ends (its footer included), when the tag fits the file; else 0.
uint64_t AudioStartAfterId3v2(ByteSource& source);

// After an ID3v2 tag at the start (when it fits the file) and before an ID3v1 tag at the end.
AudioRange FindAudioRange(ByteSource& source);

}  // namespace mivo
