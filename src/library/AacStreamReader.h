// Raw AAC files (ADTS, ADIF or headerless): whether FAAD2 accepts them and how long they play,
// estimated from the first frames or the header's bitrate without decoding the whole file.
#pragma once

#include <cstdint>
#include <optional>

#include "library/ByteSource.h"

namespace mivo {

enum class AacHeaderType { Raw = 0, Adif = 1, Adts = 2 };

struct AacStream {
  AacHeaderType headerType = AacHeaderType::Raw;
  uint32_t bitrate = 0;  // bit/s
  uint64_t lengthMs = 0;
};

// nullopt when the decoder refuses the stream or cannot decode a frame of it.
std::optional<AacStream> ReadAacStream(ByteSource& source);

}  // namespace mivo
