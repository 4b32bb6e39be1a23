#include "library/AacStreamReader.h"

#include <algorithm>
#include <array>
#include <vector>

#include "library/AacDecoder.h"
#include "library/AudioRange.h"
#include "library/ByteOrder.h"

namespace mivo {
namespace {

constexpr size_t kStreamBufferSize = 4608;
constexpr size_t kMaxAdtsFrames = 128;
constexpr size_t kAdtsHeaderLength = 7;
// Frames decoded at most while looking for the first that yields samples; a real stream yields
// them within the first two.
constexpr int kMaxProbeFrames = 64;
constexpr double kFallbackBitrate = 128000.0;

constexpr std::array<uint32_t, 16> kAacSampleRates = {
    96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000, 7350, 0, 0, 0};

// The bytes the decoder works on: up to 4608 from the file, topped up as it consumes them. A tag at
// the end of the file (ID3v1, Lyrics3, APE) ends the stream.
class StreamBuffer {
 public:
  StreamBuffer(ByteSource& source, uint64_t start) : source_(source), next_(start) { Refill(); }

  std::span<const uint8_t> Data() const { return std::span(bytes_).subspan(begin_, end_ - begin_); }
  void Consume(size_t count) { begin_ += std::min(count, end_ - begin_); }

  void Refill() {
    std::copy(bytes_.begin() + begin_, bytes_.begin() + end_, bytes_.begin());
    end_ -= begin_;
    begin_ = 0;
    if (!atEnd_) {
      size_t read = source_.ReadAt(next_, std::span(bytes_).subspan(end_));
      next_ += read;
      end_ += read;
      atEnd_ = read == 0;
    }
    if (StartsWithEndTag()) {
      end_ = 0;
      atEnd_ = true;
    }
  }

 private:
  bool StartsWithEndTag() const {
    std::span<const uint8_t> data = Data();
    return HasBytes(data, 0, "TAG", 3) || HasBytes(data, 0, "LYRICSBEGIN", 11) ||
           HasBytes(data, 0, "APETAGEX", 8);
  }

  ByteSource& source_;
  uint64_t next_;
  std::array<uint8_t, kStreamBufferSize> bytes_{};
  size_t begin_ = 0;
  size_t end_ = 0;
  bool atEnd_ = false;
};

// Recognition: the decoder must accept the stream and produce samples from one of its first frames.
// A decoder that accepted the stream's start once accepts it again, so none is kept afterwards.
bool DecodesSamples(ByteSource& source, uint64_t start) {
  StreamBuffer buffer(source, start);
  AacDecoder decoder;
  auto skip = decoder.InitFromStream(buffer.Data());
  if (!skip) return false;
  buffer.Consume(*skip);
  for (int frame = 0; frame < kMaxProbeFrames; ++frame) {
    buffer.Refill();
    if (buffer.Data().empty()) return false;
    AacDecoder::Frame decoded = decoder.DecodeFrame(buffer.Data());
    if (decoded.error || decoded.bytesConsumed == 0) return false;
    if (decoded.samples > 0) return true;
    buffer.Consume(decoded.bytesConsumed);
  }
  return false;
}

bool IsAdtsSync(std::span<const uint8_t> bytes, size_t at) {
  return bytes[at] == 0xFF && (bytes[at + 1] & 0xF6) == 0xF0;
}

// Average bitrate of the first ADTS frames of the audio (at most 128), in bit/s. Only their headers
// are read, one after the other through the file, so that the average rests on all of them and not
// on the few that the first buffer holds. The walk stops at a header without the sync and at a frame
// that runs past the end of the audio.
double AdtsBitrate(ByteSource& source, const AudioRange& audio, uint32_t sampleRate) {
  uint64_t at = audio.begin;
  size_t frames = 0;
  uint64_t frameBytes = 0;
  std::array<uint8_t, kAdtsHeaderLength> header{};
  while (frames < kMaxAdtsFrames && audio.end - at >= kAdtsHeaderLength &&
         source.ReadAt(at, header) == kAdtsHeaderLength && IsAdtsSync(header, 0)) {
    const uint64_t length = ((header[3] & 0x03u) << 11) | (header[4] << 3) | (header[5] >> 5);
    if (length < kAdtsHeaderLength || length > audio.end - at) break;
    frameBytes += length;
    ++frames;
    at += length;
  }
  if (frames == 0) return 0;
  // Each frame carries 1024 samples.
  return 8.0 * static_cast<double>(frameBytes) / static_cast<double>(frames) * sampleRate / 1024.0;
}

double AdtsSeconds(ByteSource& source, const AudioRange& audio, std::span<const uint8_t> head, uint32_t& bitrate) {
  const uint32_t sampleRate = kAacSampleRates[(head[2] >> 2) & 0x0F];
  if (sampleRate == 0) return 1;
  const double bitsPerSecond = AdtsBitrate(source, audio, sampleRate);
  bitrate = static_cast<uint32_t>(bitsPerSecond);
  return bitsPerSecond <= 0 ? 0 : static_cast<double>(audio.Size()) * 8.0 / bitsPerSecond;
}

// The ADIF header's 23-bit bitrate follows three flag bits, and a 72-bit copyright identifier when
// the first flag says one is present.
double AdifSeconds(std::span<const uint8_t> bytes, uint64_t audioBytes, uint32_t& bitrate) {
  size_t k = (bytes.size() > 4 && (bytes[4] & 0x80)) ? 9 : 0;
  if (bytes.size() < 8 + k) return 0;
  bitrate = ((bytes[4 + k] & 0x0Fu) << 19) | (uint32_t{bytes[5 + k]} << 11) | (uint32_t{bytes[6 + k]} << 3) |
            ((bytes[7 + k] & 0xE0u) >> 5);
  if (bitrate == 0) return 0;
  return static_cast<double>(audioBytes) * 8.0 / bitrate + 0.5;
}

}  // namespace

std::optional<AacStream> ReadAacStream(ByteSource& source) {
  AudioRange audio = FindAudioRange(source);
  if (!DecodesSamples(source, audio.begin)) return std::nullopt;

  StreamBuffer buffer(source, audio.begin);
  std::span<const uint8_t> head = buffer.Data();
  AacStream stream;
  double seconds = 0;
  if (head.size() >= kAdtsHeaderLength && IsAdtsSync(head, 0)) {
    stream.headerType = AacHeaderType::Adts;
    seconds = AdtsSeconds(source, audio, head, stream.bitrate);
  } else if (HasBytes(head, 0, "ADIF", 4)) {
    stream.headerType = AacHeaderType::Adif;
    seconds = AdifSeconds(head, audio.Size(), stream.bitrate);
  } else {
    stream.bitrate = static_cast<uint32_t>(kFallbackBitrate);
    seconds = static_cast<double>(audio.Size()) * 8.0 / kFallbackBitrate + 0.5;
  }
  stream.lengthMs = static_cast<uint64_t>(seconds * 1000.0);
  return stream;
}

}  // namespace mivo
