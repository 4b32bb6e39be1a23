#include "support/PictureFiles.h"

#include <spng.h>
#include <turbojpeg.h>

#include <cstdlib>
#include <memory>

namespace mivo::test {

std::string EncodePng(const PixelGrid& grid, PngKind kind) {
  std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> context(spng_ctx_new(SPNG_CTX_ENCODER), spng_ctx_free);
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
    if (alpha) bytes.push_back(p.a);
  }
  if (spng_encode_image(context.get(), bytes.data(), bytes.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) != 0) return {};
  size_t length = 0;
  int error = 0;
  std::unique_ptr<void, void (*)(void*)> png(spng_get_png_buffer(context.get(), &length, &error), std::free);
  return error == 0 ? std::string(static_cast<const char*>(png.get()), length) : std::string();
}

std::string EncodeJpeg(const PixelGrid& grid, bool progressive) {
  std::unique_ptr<void, int (*)(tjhandle)> handle(tjInitCompress(), tjDestroy);
  std::vector<uint8_t> rgb;
  for (const Rgba& p : grid.pixels) rgb.insert(rgb.end(), {p.r, p.g, p.b});
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  const int flags = progressive ? TJFLAG_PROGRESSIVE : 0;
  if (tjCompress2(handle.get(), rgb.data(), grid.width, grid.width * 3, grid.height, TJPF_RGB, &jpeg, &size, TJSAMP_444,
                  95, flags) != 0) {
    tjFree(jpeg);
    return {};
  }
  std::string out(reinterpret_cast<const char*>(jpeg), size);
  tjFree(jpeg);
  return out;
}

}  // namespace mivo::test
