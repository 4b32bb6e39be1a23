// The audio compression manager: which WAV encodings the player can turn into 16-bit PCM. The
// program never converts audio itself (the player engine does); it asks this service whether a
// format is playable and in what PCM shape, and holds a conversion stream while a file is open.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace mivo::platform {

inline constexpr uint16_t WAVE_FORMAT_PCM = 0x0001;
inline constexpr uint16_t WAVE_FORMAT_ADPCM = 0x0002;
inline constexpr uint16_t WAVE_FORMAT_IEEE_FLOAT = 0x0003;
inline constexpr uint16_t WAVE_FORMAT_ALAW = 0x0006;
inline constexpr uint16_t WAVE_FORMAT_MULAW = 0x0007;
inline constexpr uint16_t WAVE_FORMAT_IMA_ADPCM = 0x0011;
inline constexpr uint16_t WAVE_FORMAT_MPEG = 0x0050;
inline constexpr uint16_t WAVE_FORMAT_MPEGLAYER3 = 0x0055;
inline constexpr uint16_t WAVE_FORMAT_EXTENSIBLE = 0xFFFE;

// A WAV "fmt " block (the fields of WAVEFORMATEX, followed by the format's extra bytes).
struct WaveFormat {
  uint16_t formatTag = 0;
  uint16_t channels = 0;
  uint32_t samplesPerSec = 0;
  uint32_t avgBytesPerSec = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
  std::vector<uint8_t> extra;

  // nullopt for a block shorter than the 16 bytes every format has.
  static std::optional<WaveFormat> FromBytes(std::span<const uint8_t> block);
  // The encoding, looking through WAVE_FORMAT_EXTENSIBLE to its sub-format.
  uint16_t Encoding() const;
  bool operator==(const WaveFormat&) const = default;
};

// An open conversion from a source format to the PCM format suggested for it.
class ConversionStream {
 public:
  const WaveFormat& Source() const { return source_; }
  const WaveFormat& Target() const { return target_; }

 private:
  friend class AudioCompressionManager;
  ConversionStream(WaveFormat source, WaveFormat target)
      : source_(std::move(source)), target_(std::move(target)) {}
  WaveFormat source_;
  WaveFormat target_;
};

class AudioCompressionManager {
 public:
  // 16-bit PCM with the source's rate and channels, when the player can decode the source: PCM,
  // IEEE float, MS and IMA ADPCM, A-law, mu-law and MPEG audio, with sane rates and channel counts.
  std::optional<WaveFormat> SuggestPcmFormat(const WaveFormat& source) const;
  // nullopt unless `target` is the format this service suggests for `source`.
  std::optional<ConversionStream> OpenStream(const WaveFormat& source, const WaveFormat& target) const;
};

}  // namespace mivo::platform
