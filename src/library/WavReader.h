// WAV (RIFF) files: the format, where the samples are and how many there are.
#pragma once

#include <cstdint>
#include <optional>

#include "library/ByteSource.h"
#include "platform/AudioCompressionManager.h"

namespace mivo {

struct WavStream {
  platform::WaveFormat format;  // as stored in the file
  platform::ConversionStream conversion;  // to the 16-bit PCM the player gets
  uint64_t dataOffset = 0;
  uint64_t dataSize = 0;
  uint64_t sampleCount = 0;
  uint32_t sampleRate = 0;
  uint16_t channels = 0;
  uint32_t bitrate = 0;  // kbit/s
};

// nullopt when the file is not a WAV file whose encoding the compression manager can convert.
std::optional<WavStream> ReadWavStream(ByteSource& source, const platform::AudioCompressionManager& acm);

}  // namespace mivo
