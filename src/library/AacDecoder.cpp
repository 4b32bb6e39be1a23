/*
 * Wraps one FAAD2 handle in a unique_ptr whose deleter closes it. The constructor configures it
 * once. Every decoding call works on a zero-padded copy but passes FAAD2 only the original length.
 */
#include "library/AacDecoder.h"

#include <neaacdec.h>

#include <vector>

namespace mivo {
namespace {

// FAAD2 takes non-const buffers although it only reads them; it also reads a little past the end of
// what it is given, so every call hands it a padded copy.
constexpr size_t kPadding = 32;
std::vector<uint8_t> PaddedCopy(std::span<const uint8_t> bytes) {
  // The 32 trailing bytes stay zero, so reads past the real data see zeros.
  std::vector<uint8_t> copy(bytes.size() + kPadding, 0);
  std::copy(bytes.begin(), bytes.end(), copy.begin());
  return copy;
}

}  // namespace

void AacDecoder::Closer::operator()(void* handle) const { NeAACDecClose(handle); }

AacDecoder::AacDecoder() : handle_(NeAACDecOpen()) {
  if (!handle_) return;
  NeAACDecConfigurationPtr config = NeAACDecGetCurrentConfiguration(handle_.get());
  config->outputFormat = FAAD_FMT_16BIT;
  config->downMatrix = 1;
  // A refused configuration drops the handle, so IsOpen() is false and the other calls fail at
  // once.
  if (!NeAACDecSetConfiguration(handle_.get(), config)) handle_.reset();
}

std::optional<size_t> AacDecoder::InitFromStream(std::span<const uint8_t> stream) {
  if (!handle_ || stream.empty()) return std::nullopt;
  std::vector<uint8_t> copy = PaddedCopy(stream);
  unsigned long sampleRate = 0;
  unsigned char channels = 0;
  long skip = NeAACDecInit(handle_.get(), copy.data(), stream.size(), &sampleRate, &channels);
  // A negative result, or a skip longer than the data, counts as refusal.
  if (skip < 0 || static_cast<size_t>(skip) > stream.size()) return std::nullopt;
  return static_cast<size_t>(skip);
}

bool AacDecoder::AcceptsConfig(std::span<const uint8_t> config) {
  if (config.empty()) return false;
  std::vector<uint8_t> copy = PaddedCopy(config);
  mp4AudioSpecificConfig parsed{};
  // Needs no handle; only the sign of the parse result is used.
  return NeAACDecAudioSpecificConfig(copy.data(), static_cast<unsigned long>(config.size()), &parsed) >= 0;
}

AacDecoder::Frame AacDecoder::DecodeFrame(std::span<const uint8_t> stream) {
  Frame frame;
  if (!handle_ || stream.empty()) {
    frame.error = true;
    return frame;
  }
  std::vector<uint8_t> copy = PaddedCopy(stream);
  NeAACDecFrameInfo info{};
  // The decoded samples are not kept; only the error flag, the bytes consumed and the sample count
  // are reported.
  NeAACDecDecode(handle_.get(), &info, copy.data(), static_cast<unsigned long>(stream.size()));
  frame.error = info.error != 0;
  frame.bytesConsumed = info.bytesconsumed;
  frame.samples = info.samples;
  return frame;
}

}  // namespace mivo
