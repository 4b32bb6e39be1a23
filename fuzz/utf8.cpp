// Names, tags and playlists arrive as UTF-8 or ANSI bytes from outside. Decoding must accept any
// bytes, and what it produces must encode back to well-formed UTF-8 that decodes to the same text.
#include <cstdint>
#include <string_view>

#include "platform/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace text = mivo::platform::text;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const std::u16string decoded = text::FromUtf8(bytes);
  const std::string encoded = text::ToUtf8(decoded);
  const auto strict = text::FromUtf8Strict(encoded);
  if (!strict || *strict != decoded) __builtin_trap();
  if (text::FromUtf8Strict(bytes) && encoded != bytes) __builtin_trap();

  if (text::ToAnsi(text::FromAnsi(bytes)) != bytes) __builtin_trap();
  return 0;
}
