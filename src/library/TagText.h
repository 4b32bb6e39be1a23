// Turning the text encodings found in tags into the program's UTF-16 strings.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace mivo {

// Device code page (Windows-1252) text up to its first NUL byte.
std::u16string DecodeAnsiText(std::span<const uint8_t> bytes);
// UTF-16 text up to its first NUL character; an odd last byte is ignored.
std::u16string DecodeUtf16Text(std::span<const uint8_t> bytes, bool bigEndian);
// UTF-8 text up to its first NUL byte. Sequences of up to four bytes are decoded (characters beyond
// U+FFFF as surrogate pairs); obsolete five- and six-byte forms and encoded surrogates become "?".
// A malformed or cut-off sequence ends the text, as does a continuation byte in lead position.
std::u16string DecodeUtf8Text(std::span<const uint8_t> bytes);

// Cuts to the stored capacity without leaving half of a surrogate pair at the end.
void CutText(std::u16string& text, size_t capacity);
// A leading decimal number as the C library reads one ("3/12" is 3, " 7" is 7, "x" is 0), clamped to
// the range of a 32-bit integer.
int32_t LeadingNumber(std::u16string_view text);

}  // namespace mivo
