// Reading fixed-width integers out of file bytes. Every caller has checked the bounds first; the
// helpers only assemble the bytes in the order the format stores them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace mivo {

inline uint32_t BigEndian16(std::span<const uint8_t> bytes, size_t at) {
  return (uint32_t{bytes[at]} << 8) | bytes[at + 1];
}
inline uint32_t BigEndian24(std::span<const uint8_t> bytes, size_t at) {
  return (uint32_t{bytes[at]} << 16) | (uint32_t{bytes[at + 1]} << 8) | bytes[at + 2];
}
inline uint32_t BigEndian32(std::span<const uint8_t> bytes, size_t at) {
  return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) |
         (uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
}
inline uint64_t BigEndian64(std::span<const uint8_t> bytes, size_t at) {
  return (uint64_t{BigEndian32(bytes, at)} << 32) | BigEndian32(bytes, at + 4);
}
inline uint32_t LittleEndian16(std::span<const uint8_t> bytes, size_t at) {
  return uint32_t{bytes[at]} | (uint32_t{bytes[at + 1]} << 8);
}
inline uint32_t LittleEndian32(std::span<const uint8_t> bytes, size_t at) {
  return uint32_t{bytes[at]} | (uint32_t{bytes[at + 1]} << 8) | (uint32_t{bytes[at + 2]} << 16) |
         (uint32_t{bytes[at + 3]} << 24);
}
// Seven bits from each of four bytes, as ID3v2 stores sizes so that no 0xFF byte appears in them.
inline uint32_t Syncsafe32(std::span<const uint8_t> bytes, size_t at) {
  return (uint32_t{bytes[at] & 0x7Fu} << 21) | (uint32_t{bytes[at + 1] & 0x7Fu} << 14) |
         (uint32_t{bytes[at + 2] & 0x7Fu} << 7) | (bytes[at + 3] & 0x7Fu);
}
inline bool HasBytes(std::span<const uint8_t> bytes, size_t at, const char* text, size_t length) {
  if (at > bytes.size() || bytes.size() - at < length) return false;
  for (size_t i = 0; i < length; ++i)
    if (bytes[at + i] != static_cast<uint8_t>(text[i])) return false;
  return true;
}

}  // namespace mivo
