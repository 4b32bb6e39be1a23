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

// The bitrate in kbit/s (rounded, at most the largest uint32_t) of `audioBytes` that play `samples`
// at `sampleRate`; 0 when the length is not known.
uint32_t KilobitsPerSecond(uint64_t audioBytes, uint64_t samples, uint32_t sampleRate);

// After an ID3v2 tag at the start (when it fits the file) and before an ID3v1 tag at the end.
AudioRange FindAudioRange(ByteSource& source);

}  // namespace mivo
