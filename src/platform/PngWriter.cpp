/*
 * Turns 16-bit frames into packed 8-bit RGB and encodes them with libspng into an in-memory
 * truecolour PNG. The result is copied into a vector, and WritePng stores those bytes with an
 * atomic file replace, so a failed encode never touches the file.
 */
#include "platform/PngWriter.h"

#include <spng.h>

#include <cstdlib>
#include <memory>

#include "platform/AtomicFile.h"

namespace mivo::platform {

namespace {

struct ContextDeleter {
  void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};

// Repeats the top bits into the freed low bits. For 5 bits, 31 becomes 248|7 = 255 and 16 becomes
// 128|4 = 132; for 6 bits, 63 becomes 252|3 = 255.
uint8_t Widen5(uint32_t v) { return static_cast<uint8_t>((v << 3) | (v >> 2)); }
uint8_t Widen6(uint32_t v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }

}  // namespace

Rgb8 WidenPixel(uint16_t pixel, FramePixelLayout layout) {
  // RGB565 takes red from bits 15..11 and a 6-bit green. Any other layout is read as 5-5-5 with
  // bit 15 ignored.
  if (layout == FramePixelLayout::kRgb565) {
    return {Widen5(pixel >> 11), Widen6((pixel >> 5) & 0x3Fu), Widen5(pixel & 0x1Fu)};
  }
  return {Widen5((pixel >> 10) & 0x1Fu), Widen5((pixel >> 5) & 0x1Fu), Widen5(pixel & 0x1Fu)};
}

std::vector<uint8_t> EncodePng(int width, int height, std::span<const uint16_t> pixels, FramePixelLayout layout) {
  // The product is taken in size_t, so a large width times height does not overflow int before the
  // comparison.
  if (width <= 0 || height <= 0 ||
      pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
    return {};
  }
  std::vector<uint8_t> rgb(pixels.size() * 3);
  for (size_t i = 0; i < pixels.size(); ++i) {
    Rgb8 c = WidenPixel(pixels[i], layout);
    rgb[i * 3] = c.red;
    rgb[i * 3 + 1] = c.green;
    rgb[i * 3 + 2] = c.blue;
  }
  std::unique_ptr<spng_ctx, ContextDeleter> context(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!context) return {};
  // spng encodes into a buffer of its own, which spng_get_png_buffer hands over. That buffer is
  // released with free.
  spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr header{};
  header.width = static_cast<uint32_t>(width);
  header.height = static_cast<uint32_t>(height);
  header.bit_depth = 8;
  header.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
  if (spng_set_ihdr(context.get(), &header) != 0) return {};
  // FINALIZE ends the stream, so the buffer holds a complete file.
  if (spng_encode_image(context.get(), rgb.data(), rgb.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) != 0) return {};
  size_t length = 0;
  int error = 0;
  std::unique_ptr<void, decltype(&std::free)> buffer(spng_get_png_buffer(context.get(), &length, &error), &std::free);
  if (!buffer || error != 0) return {};
  const auto* bytes = static_cast<const uint8_t*>(buffer.get());
  return std::vector<uint8_t>(bytes, bytes + length);
}

bool WritePng(const std::filesystem::path& file, int width, int height, std::span<const uint16_t> pixels,
              FramePixelLayout layout) {
  std::vector<uint8_t> png = EncodePng(width, height, pixels, layout);
  return !png.empty() && ReplaceFileAtomically(file, png);
}

}  // namespace mivo::platform
