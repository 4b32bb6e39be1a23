// Text conversions at the edges of the program: its strings are UTF-16, the host speaks UTF-8, and
// "ANSI" files of the handheld are in its code page, Windows-1252.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mivo::platform::text {

// Invalid sequences become U+FFFD (one per maximal invalid subpart); characters beyond the BMP
// become surrogate pairs.
std::u16string FromUtf8(std::string_view utf8);
// nullopt when the bytes are not well-formed UTF-8 (overlong forms and encoded surrogates included).
std::optional<std::u16string> FromUtf8Strict(std::string_view utf8);
// Unpaired surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view utf16);

// Windows-1252. The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to
// the C1 controls of the same value, as the handheld does, so every byte survives a round trip.
std::u16string FromAnsi(std::string_view ansi);
// Characters the code page cannot hold become `replacement`.
std::string ToAnsi(std::u16string_view utf16, char replacement = '?');

// ASCII text as UTF-16 (bytes above 0x7F are taken as Latin-1), for texts known to be ASCII.
std::u16string FromAscii(std::string_view ascii);

}  // namespace mivo::platform::text
