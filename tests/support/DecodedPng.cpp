/*
 * Decodes PNG bytes into 8-bit RGB with libspng. When the header cannot be read or the size cannot
 * be worked out, it returns width and height 0 and empty pixels.
 */
#include "support/DecodedPng.h"

#include <spng.h>

#include <memory>

namespace mivo::test {

DecodedPng DecodePng(std::string_view file) {
  std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> context(spng_ctx_new(0), spng_ctx_free);
  spng_set_png_buffer(context.get(), file.data(), file.size());
  spng_ihdr header{};
  size_t size = 0;
  DecodedPng decoded;
  if (spng_get_ihdr(context.get(), &header) != 0 ||
      spng_decoded_image_size(context.get(), SPNG_FMT_RGB8, &size) != 0) {
    return decoded;
  }
  decoded.rgb.resize(size);
  // A decoding failure drops the buffer that was already sized, so rgb is empty as well.
  if (spng_decode_image(context.get(), decoded.rgb.data(), size, SPNG_FMT_RGB8, 0) != 0) return {};
  decoded.width = static_cast<int>(header.width);
  decoded.height = static_cast<int>(header.height);
  return decoded;
}

}  // namespace mivo::test
