// One FAAD2 AAC decoder, set up the way the tag reader needs it: 16-bit output, surround down-mixed
// to stereo. Owned by one reader; never shared between threads.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace mivo {

class AacDecoder {
 public:
  // An unusable decoder (IsOpen() false) when FAAD2 cannot make one.
  AacDecoder();
  bool IsOpen() const { return handle_ != nullptr; }

  // Initialises from the start of a raw ADTS, ADIF or headerless stream; returns the number of
  // header bytes to skip, or nullopt when the decoder refuses the stream.
  std::optional<size_t> InitFromStream(std::span<const uint8_t> stream);
  // Whether a decoder would accept an MP4 track's decoder configuration (AudioSpecificConfig).
  // Parsing it is enough: initialising a decoder with it also builds the decoder's tables, which
  // costs more than everything else a tag read does.
  static bool AcceptsConfig(std::span<const uint8_t> config);

  struct Frame {
    size_t bytesConsumed = 0;
    size_t samples = 0;
    bool error = false;
  };
  Frame DecodeFrame(std::span<const uint8_t> stream);

 private:
  struct Closer {
    void operator()(void* handle) const;
  };
  std::unique_ptr<void, Closer> handle_;
};

}  // namespace mivo
