/*
 * Reads and writes the little-endian 32-bit fields of a call-information buffer byte by byte,
 * independent of alignment and host byte order.
 */
#include "platform/Telephony.h"

namespace mivo::platform {

uint32_t CallInfoField(std::span<const uint8_t> info, size_t offset) {
  // A field past the end reads as 0.
  if (offset + 4 > info.size()) return 0;
  return static_cast<uint32_t>(info[offset]) | static_cast<uint32_t>(info[offset + 1]) << 8 |
         static_cast<uint32_t>(info[offset + 2]) << 16 | static_cast<uint32_t>(info[offset + 3]) << 24;
}

void SetCallInfoField(std::span<uint8_t> info, size_t offset, uint32_t value) {
  if (offset + 4 > info.size()) return;
  for (size_t i = 0; i < 4; ++i) info[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace mivo::platform
