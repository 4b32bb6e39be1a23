// The 128-byte ID3v1 tag at the end of a file.
#pragma once

#include <cstdint>
#include <span>

#include "library/TagInfo.h"

namespace mivo {

inline constexpr size_t kId3v1Length = 128;

// Reads title, artist, album, year and (version 1.1) track from the last 128 bytes of a file into
// `info`; false when they are not an ID3v1 tag.
bool ParseId3v1Tag(std::span<const uint8_t> last128, TagInfo& info);

}  // namespace mivo
