/*
 * Encodes test pixel grids in memory as PNG bytes with libspng and as JPEG bytes with TurboJPEG.
 * Both encoders first flatten the grid's Rgba pixels into a packed byte buffer in row order. The
 * JPEG paths share Compress, which fixes 4:4:4 subsampling and quality 95. A failed encoding comes
 * back as an empty string.
 */
#include "support/PictureFiles.h"

#include <spng.h>
#include <turbojpeg.h>

#include <cstdlib>
#include <memory>

namespace mivo::test {

std::string EncodePng(const PixelGrid& grid, PngKind kind) {
  std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> context(spng_ctx_new(SPNG_CTX_ENCODER), spng_ctx_free);
  // Makes spng keep the encoded file in its own memory, which is fetched after encoding with
  // spng_get_png_buffer.
  spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1);
  const bool alpha = kind == PngKind::kRgba;
  spng_ihdr header{};
  header.width = static_cast<uint32_t>(grid.width);
  header.height = static_cast<uint32_t>(grid.height);
  header.bit_depth = 8;
  header.color_type = alpha ? SPNG_COLOR_TYPE_TRUECOLOR_ALPHA : SPNG_COLOR_TYPE_TRUECOLOR;
  spng_set_ihdr(context.get(), &header);
  std::vector<uint8_t> bytes;
  for (const Rgba& p : grid.pixels) {
    bytes.insert(bytes.end(), {p.r, p.g, p.b});
    // Alpha is written only for RGBA, so the buffer matches the colour type in the header: a 2×2
    // RGB grid gives 12 bytes and an RGBA one gives 16.
    if (alpha) bytes.push_back(p.a);
  }
  if (spng_encode_image(context.get(), bytes.data(), bytes.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) != 0) return {};
  size_t length = 0;
  int error = 0;
  // spng hands over a malloc'ed buffer that the caller must free, hence std::free as the deleter.
  std::unique_ptr<void, void (*)(void*)> png(spng_get_png_buffer(context.get(), &length, &error), std::free);
  return error == 0 ? std::string(static_cast<const char*>(png.get()), length) : std::string();
}

namespace {

std::string Compress(const std::vector<uint8_t>& pixels, int width, int height, int pixelFormat, int flags) {
  std::unique_ptr<void, int (*)(tjhandle)> handle(tjInitCompress(), tjDestroy);
  // 3 bytes per pixel for RGB and 4 for CMYK; the pitch is width times that, with no row padding.
  const int pixelBytes = tjPixelSize[pixelFormat];
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  std::string out;
  if (tjCompress2(handle.get(), pixels.data(), width, width * pixelBytes, height, pixelFormat, &jpeg, &size,
                  TJSAMP_444, 95, flags) == 0) {
    out.assign(reinterpret_cast<const char*>(jpeg), size);
  }
  // jpeg starts null so that TurboJPEG allocates the output; it is freed once its bytes are copied
  // into out.
  tjFree(jpeg);
  return out;
}

}  // namespace

std::string EncodeJpeg(const PixelGrid& grid, bool progressive) {
  std::vector<uint8_t> rgb;
  for (const Rgba& p : grid.pixels) rgb.insert(rgb.end(), {p.r, p.g, p.b});
  return Compress(rgb, grid.width, grid.height, TJPF_RGB, progressive ? TJFLAG_PROGRESSIVE : 0);
}

std::string EncodeCmykJpeg(int width, int height, Rgba cmyk) {
  std::vector<uint8_t> pixels;
  // Here the four fields of Rgba carry C, M, Y and K in that order; a is not alpha.
  for (int i = 0; i < width * height; ++i) pixels.insert(pixels.end(), {cmyk.r, cmyk.g, cmyk.b, cmyk.a});
  return Compress(pixels, width, height, TJPF_CMYK, 0);
}

}  // namespace mivo::test
