/*
 * Converts between UTF-8, UTF-16, Windows-1252 and ASCII by hand. UTF-8 is decoded one sequence at
 * a time through DecodeOne, which also reports how many bytes an invalid sequence spans, so
 * lenient decoding emits one U+FFFD per maximal invalid subpart. AppendCodePoint splits code
 * points above the BMP into surrogate pairs, and encoding joins pairs back through AppendUtf8.
 * Both ANSI directions share one 32-entry table for bytes 0x80..0x9F; every other byte maps to the
 * code point of the same value.
 */
#include "platform/Text.h"

#include <array>
#include <cstdint>

namespace mivo::platform::text {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Length of the valid UTF-8 sequence at the start of `bytes` and its code point; length 0 when the
// sequence is invalid, with `invalidLength` the number of bytes of its maximal invalid subpart.
struct Decoded {
  uint32_t codePoint = 0;
  size_t length = 0;
  // Starts at 1, so a rejected lead byte, returned as a default Decoded, skips exactly one byte.
  size_t invalidLength = 1;
};

Decoded DecodeOne(std::string_view bytes) {
  const auto byteAt = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
  const uint8_t lead = byteAt(0);
  size_t needed = 0;
  uint32_t codePoint = 0;
  uint8_t low = 0x80;  // the range allowed for the second byte rules out overlongs and surrogates
  uint8_t high = 0xBF;
  // Leads 0xC0 and 0xC1 could only start overlong two-byte forms, and leads from 0xF5 up lie
  // beyond U+10FFFF. Those, like a stray continuation byte, fall to the else branch.
  if (lead >= 0xC2 && lead <= 0xDF) {
    needed = 1;
    codePoint = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    needed = 2;
    codePoint = lead & 0x0Fu;
    // E0 needs A0..BF to exclude overlong three-byte forms; ED allows only 80..9F, so
    // U+D800..U+DFFF cannot be encoded.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    needed = 3;
    codePoint = lead & 0x07u;
    // F0 needs 90..BF to exclude overlong four-byte forms; F4 allows only 80..8F, keeping the
    // result at or below U+10FFFF.
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {};
  }
  Decoded result;
  for (size_t i = 1; i <= needed; ++i) {
    // Running out of input mid-sequence is invalid, and invalidLength counts the bytes accepted so
    // far: E2 82 at the end of the input gives 2, so one U+FFFD stands for both.
    if (i >= bytes.size()) return result;
    const uint8_t next = byteAt(i);
    if (next < low || next > high) return result;
    // Only the second byte has a narrowed range; later continuation bytes take the full 80..BF.
    low = 0x80;
    high = 0xBF;
    codePoint = (codePoint << 6) | (next & 0x3Fu);
    result.invalidLength = i + 1;
  }
  // Example: E2 82 AC starts from 0x2, becomes (0x2 << 6) | 0x02 = 0x82, then (0x82 << 6) | 0x2C =
  // 0x20AC, with length 3.
  result.codePoint = codePoint;
  result.length = needed + 1;
  return result;
}

void AppendCodePoint(std::u16string& out, uint32_t codePoint) {
  if (codePoint < 0x10000) {
    out.push_back(static_cast<char16_t>(codePoint));
    return;
  }
  // Example: U+1F600 less 0x10000 is 0xF600, which gives 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200
  // = 0xDE00.
  codePoint -= 0x10000;
  out.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
  out.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
}

// Decodes `utf8`; returns false at the first invalid sequence when `strict`.
bool Decode(std::string_view utf8, std::u16string& out, bool strict) {
  // Each input byte yields at most one UTF-16 unit, so reserving the byte count is always enough.
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const auto byte = static_cast<uint8_t>(utf8[i]);
    if (byte < 0x80) {
      out.push_back(byte);
      ++i;
      continue;
    }
    const Decoded decoded = DecodeOne(utf8.substr(i));
    if (decoded.length == 0) {
      if (strict) return false;
      out.push_back(kReplacement);
      // The whole maximal subpart is skipped: F0 9F 98 followed by 'A' becomes one U+FFFD and then
      // 'A'.
      i += decoded.invalidLength;
      continue;
    }
    AppendCodePoint(out, decoded.codePoint);
    i += decoded.length;
  }
  return true;
}

// Emits 1 to 4 bytes by range. Its only caller passes code points up to U+10FFFF that are never
// surrogates.
void AppendUtf8(std::string& out, uint32_t codePoint) {
  if (codePoint < 0x80) {
    out.push_back(static_cast<char>(codePoint));
  } else if (codePoint < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else if (codePoint < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  }
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Windows-1252 bytes 0x80-0x9F; the undefined ones keep their C1 control value.
constexpr std::array<char16_t, 32> kAnsiHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

int AnsiByteFor(char16_t c) {
  // Code points below 0x80 or in 0xA0..0xFF are their own byte. Anything else is searched in the
  // table, which also finds the five C1 controls kept at their own value, so every FromAnsi result
  // maps back to its byte.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
  for (size_t i = 0; i < kAnsiHighControls.size(); ++i) {
    if (kAnsiHighControls[i] == c) return static_cast<int>(0x80 + i);
  }
  // -1 means the code page has no byte for it, and ToAnsi writes its replacement instead.
  return -1;
}

}  // namespace

std::u16string FromUtf8(std::string_view utf8) {
  std::u16string out;
  Decode(utf8, out, false);
  return out;
}

std::optional<std::u16string> FromUtf8Strict(std::string_view utf8) {
  std::u16string out;
  if (!Decode(utf8, out, true)) return std::nullopt;
  return out;
}

std::string ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size(); ++i) {
    const char16_t c = utf16[i];
    if (IsHighSurrogate(c) && i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1])) {
      // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as four bytes.
      AppendUtf8(out, 0x10000 + ((uint32_t{c} - 0xD800) << 10) + (uint32_t{utf16[i + 1]} - 0xDC00));
      ++i;
    } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, c);
    }
  }
  return out;
}

std::u16string FromAnsi(std::string_view ansi) {
  std::u16string out;
  out.reserve(ansi.size());
  for (const char byte : ansi) {
    const auto value = static_cast<uint8_t>(byte);
    // Only 0x80..0x9F need the table; every other byte becomes the code point of the same value.
    out.push_back(value >= 0x80 && value < 0xA0 ? kAnsiHighControls[value - 0x80] : value);
  }
  return out;
}

std::string ToAnsi(std::u16string_view utf16, char replacement) {
  std::string out;
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size(); ++i) {
    const int byte = AnsiByteFor(utf16[i]);
    out.push_back(byte < 0 ? replacement : static_cast<char>(byte));
    // A surrogate pair is one character and gets one replacement.
    if (IsHighSurrogate(utf16[i]) && i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1])) ++i;
  }
  return out;
}

std::u16string FromAscii(std::string_view ascii) {
  std::u16string out(ascii.size(), u'\0');
  for (size_t i = 0; i < ascii.size(); ++i) out[i] = static_cast<uint8_t>(ascii[i]);
  return out;
}

}  // namespace mivo::platform::text
