// Wide-character case mapping used wherever the handheld compares names without regard to case:
// sorting the library, matching file names and patterns. Simple (one-to-one) mappings of the Basic
// Multilingual Plane; surrogates and characters without a mapping are returned unchanged.
#pragma once

#include <string>
#include <string_view>

namespace mivo::platform::text {

char16_t ToLower(char16_t c);
char16_t ToUpper(char16_t c);
std::u16string ToLower(std::u16string_view s);
std::u16string ToUpper(std::u16string_view s);

// Compares the lower-cased code units: <0, 0 or >0. A prefix sorts before the longer string.
int CompareNoCase(std::u16string_view a, std::u16string_view b);
bool EqualsNoCase(std::u16string_view a, std::u16string_view b);

}  // namespace mivo::platform::text
