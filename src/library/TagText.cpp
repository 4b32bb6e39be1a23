/*
 * Turns the byte runs that tags store into UTF-16 strings and reads numbers out of tag text. Each
 * decoder stops at the first NUL. The UTF-8 decoder sizes each sequence from its lead byte with
 * SequenceLength and gathers the payload bits. AppendCodePoint then writes one or two UTF-16
 * units, or "?".
 */
#include "library/TagText.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/Text.h"

namespace mivo {
namespace {

bool IsContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

// Number of bytes a lead byte announces; 0 for a byte that cannot start a sequence.
size_t SequenceLength(uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xC0) return 0;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  if (lead < 0xF8) return 4;
  if (lead < 0xFC) return 5;
  if (lead < 0xFE) return 6;
  return 0;
}

void AppendCodePoint(std::u16string& out, uint32_t codePoint) {
  if (codePoint >= 0xD800 && codePoint <= 0xDFFF) {
    out.push_back(u'?');
  } else if (codePoint < 0x10000) {
    out.push_back(static_cast<char16_t>(codePoint));
  } else if (codePoint <= 0x10FFFF) {
    // Characters above U+FFFF become a surrogate pair, e.g. U+1F600: 0xF600 gives high 0xD800+0x3D
    // = 0xD83D and low 0xDC00+0x200 = 0xDE00.
    codePoint -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
  } else {
    out.push_back(u'?');
  }
}

}  // namespace

std::u16string DecodeAnsiText(std::span<const uint8_t> bytes) {
  auto end = std::find(bytes.begin(), bytes.end(), uint8_t{0});
  return platform::text::FromAnsi(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), end - bytes.begin()));
}

std::u16string DecodeUtf16Text(std::span<const uint8_t> bytes, bool bigEndian) {
  std::u16string out;
  out.reserve(bytes.size() / 2);
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    char16_t c = bigEndian ? static_cast<char16_t>((bytes[i] << 8) | bytes[i + 1])
                           : static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    if (c == 0) break;
    out.push_back(c);
  }
  return out;
}

std::u16string DecodeUtf8Text(std::span<const uint8_t> bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size() && bytes[i] != 0) {
    size_t length = SequenceLength(bytes[i]);
    // A sequence that would run past the end of the buffer also ends the text.
    if (length == 0 || bytes.size() - i < length) break;
    // The lead byte keeps 7 minus length bits (0x1F for two bytes); e.g. C3 A9 gives (0x03 << 6) |
    // 0x29 = U+00E9.
    uint32_t codePoint = length == 1 ? bytes[i] : bytes[i] & (0x7Fu >> length);
    bool wellFormed = true;
    for (size_t k = 1; k < length; ++k) {
      if (!IsContinuation(bytes[i + k])) {
        wellFormed = false;
        break;
      }
      codePoint = (codePoint << 6) | (bytes[i + k] & 0x3Fu);
    }
    if (!wellFormed) break;
    // Five- and six-byte forms are passed as a value above U+10FFFF, so AppendCodePoint writes
    // "?".
    AppendCodePoint(out, length > 4 ? 0xFFFFFFFFu : codePoint);
    i += length;
  }
  return out;
}

void CutText(std::u16string& text, size_t capacity) {
  if (text.size() <= capacity) return;
  text.resize(capacity);
  // A high surrogate left last would have lost its partner, so it is dropped too.
  if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF) text.pop_back();
}

int32_t LeadingNumber(std::u16string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  int64_t value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
    value = std::min<int64_t>(value * 10 + (text[i] - u'0'), int64_t{1} << 32);
  if (negative) value = -value;
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace mivo
