// Format strings can come from the language file. Whatever the format, formatting stays inside
// the buffer and terminates it.
#include <array>
#include <cstdint>
#include <string>

#include "platform/Format.h"
#include "platform/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t capacity = data[0] % 40;
  const std::u16string format =
      mivo::platform::text::FromUtf8(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));

  std::array<char16_t, 48> buffer;
  buffer.fill(u'#');
  const size_t length = mivo::platform::Format(std::span(buffer.data(), capacity), format, u"Abbey Road", 17, -3,
                                               2.5, int64_t{-1}, u'x');
  if (capacity > 0 && (length >= capacity || buffer[length] != u'\0')) __builtin_trap();
  if (capacity == 0 && length != 0) __builtin_trap();
  for (size_t i = capacity; i < buffer.size(); ++i) {
    if (buffer[i] != u'#') __builtin_trap();
  }
  return 0;
}
