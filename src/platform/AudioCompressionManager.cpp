/*
 * Parses a WAV "fmt " block from little-endian bytes and decides whether it can be turned into
 * 16-bit PCM. SuggestPcmFormat checks the channel count, rate, block alignment and the sample size
 * allowed for the encoding, looking through the extensible wrapper, then builds the PCM shape.
 * OpenStream issues a stream only for exactly that shape.
 */
#include "platform/AudioCompressionManager.h"

#include <algorithm>

namespace mivo::platform {
namespace {

constexpr size_t kBaseLength = 16;
constexpr size_t kExtraLengthField = 2;
constexpr uint16_t kMaxChannels = 8;
constexpr uint32_t kMaxSampleRate = 768000;

// Little-endian: bytes 0x44 0xAC read as 0xAC44, which is 44100.
uint16_t Le16(std::span<const uint8_t> b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
uint32_t Le32(std::span<const uint8_t> b, size_t at) {
  return uint32_t{b[at]} | (uint32_t{b[at + 1]} << 8) | (uint32_t{b[at + 2]} << 16) | (uint32_t{b[at + 3]} << 24);
}

bool BitsFit(uint16_t encoding, uint16_t bits) {
  switch (encoding) {
    case WAVE_FORMAT_PCM:
      return bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case WAVE_FORMAT_IEEE_FLOAT:
      return bits == 32 || bits == 64;
    case WAVE_FORMAT_ADPCM:
    case WAVE_FORMAT_IMA_ADPCM:
      return bits == 4;
    case WAVE_FORMAT_ALAW:
    case WAVE_FORMAT_MULAW:
      return bits == 8;
    case WAVE_FORMAT_MPEG:
    case WAVE_FORMAT_MPEGLAYER3:
      // MPEG audio carries no fixed sample size, so any bitsPerSample is accepted.
      return true;
    default:
      return false;
  }
}

}  // namespace

std::optional<WaveFormat> WaveFormat::FromBytes(std::span<const uint8_t> block) {
  if (block.size() < kBaseLength) return std::nullopt;
  WaveFormat format;
  format.formatTag = Le16(block, 0);
  format.channels = Le16(block, 2);
  format.samplesPerSec = Le32(block, 4);
  format.avgBytesPerSec = Le32(block, 8);
  format.blockAlign = Le16(block, 12);
  format.bitsPerSample = Le16(block, 14);
  if (block.size() >= kBaseLength + kExtraLengthField) {
    // The declared extra length is cut to the bytes actually present. A declared length of 30 with
    // 10 bytes left keeps 10.
    size_t extraLength = std::min<size_t>(Le16(block, 16), block.size() - kBaseLength - kExtraLengthField);
    auto extra = block.subspan(kBaseLength + kExtraLengthField, extraLength);
    format.extra.assign(extra.begin(), extra.end());
  }
  return format;
}

uint16_t WaveFormat::Encoding() const {
  // WAVEFORMATEXTENSIBLE: valid bits (2), channel mask (4), then the sub-format GUID whose first two
  // bytes are the classic format tag.
  if (formatTag == WAVE_FORMAT_EXTENSIBLE) return extra.size() >= 22 ? Le16(extra, 6) : 0;
  return formatTag;
}

std::optional<WaveFormat> AudioCompressionManager::SuggestPcmFormat(const WaveFormat& source) const {
  if (source.channels == 0 || source.channels > kMaxChannels || source.samplesPerSec == 0 ||
      source.samplesPerSec > kMaxSampleRate || source.blockAlign == 0 ||
      !BitsFit(source.Encoding(), source.bitsPerSample))
    return std::nullopt;
  WaveFormat pcm;
  pcm.formatTag = WAVE_FORMAT_PCM;
  pcm.channels = source.channels;
  pcm.samplesPerSec = source.samplesPerSec;
  pcm.bitsPerSample = 16;
  pcm.blockAlign = static_cast<uint16_t>(pcm.channels * 2);
  // Stereo at 44100 gives blockAlign 4 and 176400 bytes per second. Even the limits, 8 channels at
  // 768000, fit in 32 bits.
  pcm.avgBytesPerSec = pcm.samplesPerSec * pcm.blockAlign;
  return pcm;
}

std::optional<ConversionStream> AudioCompressionManager::OpenStream(const WaveFormat& source,
                                                                    const WaveFormat& target) const {
  auto suggested = SuggestPcmFormat(source);
  // The comparison covers every field, including avgBytesPerSec and an empty extra, so the target
  // must match the suggestion byte for byte.
  if (!suggested || !(*suggested == target)) return std::nullopt;
  return ConversionStream(source, target);
}

}  // namespace mivo::platform
