/*
 * Implements the shared record encodings. CacheWriter appends big-endian integers, clamped counts,
 * path records and short texts to a byte string. CacheReader takes them back from a span in the
 * same order, advancing its position only when a whole record is present. Text is UTF-16
 * little-endian: it is copied with one memcpy on little-endian hosts and assembled byte by byte
 * elsewhere.
 */
#include "library/CacheRecords.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace mivo {

namespace {

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

}  // namespace

void CacheWriter::BigEndian16(uint32_t value) {
  Byte(static_cast<uint8_t>(value >> 8));
  Byte(static_cast<uint8_t>(value));
}

void CacheWriter::BigEndian32(uint32_t value) {
  BigEndian16(value >> 16);
  BigEndian16(value & 0xFFFF);
}

// A longer list stores the field's maximum; for example, 70000 entries store 0xFFFF, which
// RecordsToRead then treats as reading to the end.
void CacheWriter::Count16(size_t count) { BigEndian16(static_cast<uint32_t>(std::min<size_t>(count, kMaxCount16))); }

void CacheWriter::Count8(size_t count) { Byte(static_cast<uint8_t>(std::min<size_t>(count, kMaxCount8))); }

void CacheWriter::PathRecord(std::u16string_view path) {
  // Paths are at most 259 characters, far inside the 16-bit length.
  BigEndian16(static_cast<uint32_t>(path.size() * 2));
  Text(path);
}

void CacheWriter::ShortText(std::u16string_view text) {
  size_t length = std::min(text.size(), kShortTextCharacters);
  // The cut steps back one character rather than leave a lone high surrogate; for example, a
  // 127-character text whose 126th character is a high surrogate keeps 125.
  if (length < text.size() && length > 0 && IsHighSurrogate(text[length - 1])) --length;
  // The length byte counts the terminator too, so 126 characters give (126 + 1) * 2 = 254, which
  // still fits in eight bits.
  Byte(static_cast<uint8_t>((length + 1) * 2));
  Text(text.substr(0, length));
  Byte(0);
  Byte(0);
}

void CacheWriter::Text(std::u16string_view text) {
  const size_t at = bytes_.size();
  bytes_.resize(at + text.size() * 2);
  // On a little-endian host the char16_t memory already has the file's byte order; otherwise the
  // loop below writes the low byte and then the high byte.
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(bytes_.data() + at, text.data(), text.size() * 2);
    return;
  }
  for (size_t i = 0; i < text.size(); ++i) {
    bytes_[at + 2 * i] = static_cast<char>(text[i]);
    bytes_[at + 2 * i + 1] = static_cast<char>(text[i] >> 8);
  }
}

std::optional<uint8_t> CacheReader::Byte() {
  if (!Has(1)) return std::nullopt;
  return bytes_[at_++];
}

std::optional<uint32_t> CacheReader::BigEndian16() {
  if (!Has(2)) return std::nullopt;
  const uint32_t value = (uint32_t{bytes_[at_]} << 8) | bytes_[at_ + 1];
  at_ += 2;
  return value;
}

std::optional<int32_t> CacheReader::BigEndian32() {
  if (!Has(4)) return std::nullopt;
  const uint32_t value = (uint32_t{bytes_[at_]} << 24) | (uint32_t{bytes_[at_ + 1]} << 16) |
                         (uint32_t{bytes_[at_ + 2]} << 8) | bytes_[at_ + 3];
  at_ += 4;
  return static_cast<int32_t>(value);
}

std::optional<std::u16string> CacheReader::PathRecord() {
  if (!Has(2)) return std::nullopt;
  // Clearing the low bit turns an odd stored length into an even one, so 7 reads as 6 and no half
  // character is taken. Both checks run before at_ moves, so a failed read leaves the reader in
  // place.
  const uint32_t length = ((uint32_t{bytes_[at_]} << 8) | bytes_[at_ + 1]) & ~1u;
  if (length > kMaxPathRecordBytes || !Has(2 + length)) return std::nullopt;
  at_ += 2;
  return Text(length);
}

std::optional<std::u16string> CacheReader::ShortText() {
  if (!Has(1)) return std::nullopt;
  const size_t length = bytes_[at_];
  if (!Has(1 + length)) return std::nullopt;
  ++at_;
  // For an odd length byte the even part is read as text and the spare byte is skipped, so the
  // next record starts where the stored length says.
  std::u16string text = Text(length & ~size_t{1});
  at_ += length & 1;
  // The text is cut at the first NUL, which drops the terminator; a text without any NUL is kept
  // whole.
  if (const size_t end = text.find(u'\0'); end != std::u16string::npos) text.resize(end);
  return text;
}

// Callers check Has(byteLength) first; this function reads without bounds checks.
std::u16string CacheReader::Text(size_t byteLength) {
  std::u16string text(byteLength / 2, u'\0');
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(text.data(), bytes_.data() + at_, text.size() * 2);
  } else {
    for (size_t i = 0; i < text.size(); ++i)
      text[i] = static_cast<char16_t>(bytes_[at_ + 2 * i] | (bytes_[at_ + 2 * i + 1] << 8));
  }
  at_ += text.size() * 2;
  return text;
}

}  // namespace mivo
