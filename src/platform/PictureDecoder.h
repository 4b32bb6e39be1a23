// The platform's picture service: PNG (libspng) and JPEG (TurboJPEG) files decoded into 8-bit RGBA at
// the size the caller asks for.
//
// A JPEG is decoded straight at the smallest of TurboJPEG's 1/8, 1/4, 1/2 and 1/1 scales that is
// still at least the requested size on both sides, and only that remainder is resampled, so album
// art shown as a thumbnail never costs a full-size decode. Resampling averages the source pixels a
// target pixel covers when shrinking and interpolates between neighbours when enlarging; with
// alpha the colours are weighted by it, so transparent pixels do not darken the edges.
//
// A decoder keeps its TurboJPEG handle and buffers between calls, so decoding pictures of one size
// after another allocates nothing. It is used by one thread at a time: each thread that decodes
// pictures keeps its own.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace mivo::platform {

enum class PictureFormat : uint8_t { kPng, kJpeg };

struct PictureInfo {
  PictureFormat format = PictureFormat::kPng;
  int width = 0;
  int height = 0;
  // The file carries transparency: a PNG with an alpha channel or a transparency chunk.
  bool hasAlpha = false;
};

// Pictures larger than this many pixels are refused, so a damaged or hostile header cannot make a
// decode exhaust memory.
inline constexpr uint64_t kMaxPicturePixels = uint64_t{1} << 25;

class PictureDecoder {
 public:
  PictureDecoder();
  ~PictureDecoder();
  PictureDecoder(PictureDecoder&&) noexcept;
  PictureDecoder& operator=(PictureDecoder&&) noexcept;
  PictureDecoder(const PictureDecoder&) = delete;
  PictureDecoder& operator=(const PictureDecoder&) = delete;

  // The picture's format, size and transparency from its header; nullopt when the bytes are not a
  // PNG or JPEG this decoder can read, or the picture is empty or too large.
  std::optional<PictureInfo> ReadInfo(std::span<const uint8_t> file);

  // Decodes the whole picture at width × height (both at least 1): RGBA, 4 bytes a pixel, rows top
  // first without padding. The span points into the decoder's own buffer and stays valid until the
  // next call. Empty on any decoding failure (a damaged file is a failure, never a crash).
  std::span<const uint8_t> Decode(std::span<const uint8_t> file, int width, int height);

  // The TurboJPEG scale, as a denominator of 1, 2, 4 or 8, that a JPEG of sourceW × sourceH is
  // decoded at for a target of width × height.
  static int JpegScaleDenominator(int sourceW, int sourceH, int width, int height);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace mivo::platform
