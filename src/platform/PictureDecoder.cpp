/*
 * Decodes PNG and JPEG bytes into RGBA at a requested size. Decode first calls ReadInfo to tell
 * the formats apart and check the sizes. A PNG is decoded at full size through a fresh libspng
 * context. A JPEG is decoded through the kept TurboJPEG handle at the reduced scale that
 * JpegScaleDenominator picks. The resampler then brings the decoded buffer to the requested size
 * in output unless it already matches. ReadJpegInfo records the colour space that DecodeJpeg
 * relies on, so the header must be read before each JPEG decode.
 */
#include "platform/PictureDecoder.h"

#include <spng.h>
#include <turbojpeg.h>

#include <array>

#include "platform/PictureResampler.h"

namespace mivo::platform {
namespace {

constexpr std::array<uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr int kRgbaBytes = 4;
// No PNG side of more than this is read; with kMaxPicturePixels it keeps the decode buffer bounded.
constexpr uint32_t kMaxPngSide = 1u << 20;
// Ancillary chunks (text, profiles) are skipped, but a damaged length must not make libspng buffer
// gigabytes of them.
constexpr size_t kMaxPngChunkBytes = size_t{1} << 24;
// This caps the chunk bytes cached over the whole file, alongside the per-chunk limit above.
constexpr size_t kMaxPngChunkCache = size_t{1} << 26;

bool IsPng(std::span<const uint8_t> file) {
  return file.size() >= kPngSignature.size() && std::equal(kPngSignature.begin(), kPngSignature.end(), file.begin());
}

// The product is taken in 64 bits so that two large int sides cannot overflow. For example, 8192 ×
// 4096 is exactly 2^25 and passes, while 8192 × 4097 is refused.
bool SizeAllowed(int width, int height) {
  return width > 0 && height > 0 &&
         static_cast<uint64_t>(width) * static_cast<uint64_t>(height) <= kMaxPicturePixels;
}

struct SpngFree {
  void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using PngContext = std::unique_ptr<spng_ctx, SpngFree>;

// Each call makes a new context over the caller's bytes. The limits are set before the buffer is
// attached, so they already apply when the header is read.
PngContext OpenPng(std::span<const uint8_t> file) {
  PngContext context(spng_ctx_new(0));
  if (!context) return nullptr;
  spng_set_image_limits(context.get(), kMaxPngSide, kMaxPngSide);
  spng_set_chunk_limits(context.get(), kMaxPngChunkBytes, kMaxPngChunkCache);
  if (spng_set_png_buffer(context.get(), file.data(), file.size()) != 0) return nullptr;
  return context;
}

std::optional<PictureInfo> ReadPngInfo(std::span<const uint8_t> file) {
  PngContext context = OpenPng(file);
  spng_ihdr header{};
  if (!context || spng_get_ihdr(context.get(), &header) != 0) return std::nullopt;
  PictureInfo info;
  info.format = PictureFormat::kPng;
  info.width = static_cast<int>(header.width);
  info.height = static_cast<int>(header.height);
  spng_trns transparency{};
  // A palette or grey PNG also counts as transparent when it has a tRNS chunk, since spng_get_trns
  // succeeds only when that chunk is present.
  info.hasAlpha = header.color_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA ||
                  header.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA ||
                  spng_get_trns(context.get(), &transparency) == 0;
  // A PNG within kMaxPngSide on each side but over kMaxPicturePixels in total is still refused
  // here.
  if (!SizeAllowed(info.width, info.height)) return std::nullopt;
  return info;
}

bool DecodePng(std::span<const uint8_t> file, std::vector<uint8_t>& rgba) {
  PngContext context = OpenPng(file);
  size_t bytes = 0;
  // libspng computes the RGBA8 size from the header; for example, 100 × 50 pixels gives 20,000
  // bytes.
  if (!context || spng_decoded_image_size(context.get(), SPNG_FMT_RGBA8, &bytes) != 0) return false;
  rgba.resize(bytes);
  // SPNG_DECODE_TRNS turns tRNS transparency into the alpha channel, which matches what
  // ReadPngInfo reported as hasAlpha.
  return spng_decode_image(context.get(), rgba.data(), bytes, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) == 0;
}

}  // namespace

struct PictureDecoder::State {
  struct TjDestroy {
    void operator()(void* handle) const { tjDestroy(handle); }
  };
  // If initialisation fails the handle is null; ReadJpegInfo then refuses every JPEG, so
  // DecodeJpeg is never reached with it.
  std::unique_ptr<void, TjDestroy> jpeg{tjInitDecompress()};
  int jpegColourSpace = TJCS_RGB;  // of the JPEG whose header was read last
  std::vector<uint8_t> decoded;
  std::vector<uint8_t> output;
  PictureResampler resampler;

  std::optional<PictureInfo> ReadJpegInfo(std::span<const uint8_t> file) {
    int width = 0, height = 0, subsampling = 0, colourSpace = 0;
    if (!jpeg || tjDecompressHeader3(jpeg.get(), file.data(), static_cast<unsigned long>(file.size()), &width,
                                     &height, &subsampling, &colourSpace) != 0) {
      return std::nullopt;
    }
    if (!SizeAllowed(width, height)) return std::nullopt;
    // The colour space is recorded only for a header that passed the size check, and DecodeJpeg
    // reads it next.
    jpegColourSpace = colourSpace;
    // A JPEG always reports no alpha, so resampling never weights its pixels by alpha.
    return PictureInfo{PictureFormat::kJpeg, width, height, false};
  }

  // Decodes at the reduced scale into `decoded`; false on a fatal error. A warning (a few damaged
  // bytes, a truncated tail) still leaves a picture, as other viewers show it.
  bool DecodeJpeg(std::span<const uint8_t> file, int scaledW, int scaledH) {
    // The buffer is sized to the scaled picture; for example, 1000 × 600 at 1/4 gives 250 × 150 ×
    // 4 = 150,000 bytes.
    decoded.resize(static_cast<size_t>(scaledW) * static_cast<size_t>(scaledH) * kRgbaBytes);
    const bool cmyk = jpegColourSpace == TJCS_CMYK || jpegColourSpace == TJCS_YCCK;
    const int result =
        tjDecompress2(jpeg.get(), file.data(), static_cast<unsigned long>(file.size()), decoded.data(), scaledW,
                      scaledW * kRgbaBytes, scaledH, cmyk ? TJPF_CMYK : TJPF_RGBA, TJFLAG_LIMITSCANS);
    if (result != 0 && tjGetErrorCode(jpeg.get()) != TJERR_WARNING) return false;
    if (cmyk) CmykToRgba();
    return true;
  }

  // CMYK JPEGs (print covers saved from Photoshop) store their inks inverted, as Adobe writes them:
  // a stored value is 255 minus the ink, so the light left is the stored colour times the stored
  // black.
  void CmykToRgba() {
    for (size_t i = 0; i + 3 < decoded.size(); i += kRgbaBytes) {
      const uint32_t black = decoded[i + 3];
      // For example, a stored colour of 200 with a stored black of 128 gives (200 × 128 + 127) /
      // 255 = 100.
      for (size_t c = 0; c < 3; ++c) decoded[i + c] = static_cast<uint8_t>((decoded[i + c] * black + 127) / 255);
      decoded[i + 3] = 255;
    }
  }
};

PictureDecoder::PictureDecoder() : state_(std::make_unique<State>()) {}
PictureDecoder::~PictureDecoder() = default;
PictureDecoder::PictureDecoder(PictureDecoder&&) noexcept = default;
PictureDecoder& PictureDecoder::operator=(PictureDecoder&&) noexcept = default;

std::optional<PictureInfo> PictureDecoder::ReadInfo(std::span<const uint8_t> file) {
  if (file.empty()) return std::nullopt;
  return IsPng(file) ? ReadPngInfo(file) : state_->ReadJpegInfo(file);
}

int PictureDecoder::JpegScaleDenominator(int sourceW, int sourceH, int width, int height) {
  // The smallest decode is tried first. For example, a 1000 × 600 source for a 200 × 100 target:
  // 1/8 gives 125 × 75, which is too small, so 1/4 (250 × 150) is chosen.
  for (int denominator : {8, 4, 2}) {
    const int scaledW = (sourceW + denominator - 1) / denominator;
    const int scaledH = (sourceH + denominator - 1) / denominator;
    if (scaledW >= width && scaledH >= height) return denominator;
  }
  // Full scale is used when even half size falls short on a side, which includes every target
  // larger than the source.
  return 1;
}

std::span<const uint8_t> PictureDecoder::Decode(std::span<const uint8_t> file, int width, int height) {
  const std::optional<PictureInfo> info = ReadInfo(file);
  // The requested size is held to the same pixel cap, so a zero, negative or oversized target
  // gives an empty span.
  if (!info || !SizeAllowed(width, height)) return {};
  State& state = *state_;
  int decodedW = info->width;
  int decodedH = info->height;
  if (info->format == PictureFormat::kPng) {
    if (!DecodePng(file, state.decoded)) return {};
  } else {
    const int denominator = JpegScaleDenominator(info->width, info->height, width, height);
    decodedW = (info->width + denominator - 1) / denominator;
    decodedH = (info->height + denominator - 1) / denominator;
    if (!state.DecodeJpeg(file, decodedW, decodedH)) return {};
  }
  // An exact fit skips resampling; for example, a 1600 × 1200 JPEG requested at 200 × 150 decodes
  // at 1/8 straight to that size.
  if (decodedW == width && decodedH == height) return state.decoded;
  state.resampler.Resample(state.decoded, decodedW, decodedH, state.output, width, height, info->hasAlpha);
  return state.output;
}

}  // namespace mivo::platform
