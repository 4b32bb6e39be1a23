// The raw surface file: a picture's pixels as held in memory behind a 20-byte little-endian header
// (width, height, pixel byte count N, the local time of writing as a 64-bit file time). The album
// thumbnails are cached in it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "pixels/Surface.h"

namespace mivo {

inline constexpr size_t kRawSurfaceHeaderSize = 20;

// The local time now, in 100-nanosecond units since 1 January 1601 (the time stamp's format).
uint64_t LocalFileTimeNow();

// Writes the header and all pixelCapacity bytes of the pixel buffer, replacing the file atomically.
// Refuses a surface with no pixel buffer or no area, and writes nothing then. True only when every
// byte reached the file.
bool SaveRaw(const Surface& src, const std::filesystem::path& path, uint64_t fileTime);
bool SaveRaw(const Surface& src, const std::filesystem::path& path);

// Reads a raw surface from bytes. On success dst holds the picture without coverage and fileTime its
// time stamp. The header must be whole, the size not negative, the pixel bytes at least
// width × height × 2 and all of them present; otherwise the result is false and dst is left 0 × 0.
bool ParseRawSurface(std::span<const uint8_t> bytes, Surface& dst, uint64_t& fileTime);
// The same for a file; an unreadable file (a FIFO or device too, without waiting) fails alike.
bool LoadRaw(Surface& dst, const std::filesystem::path& path, uint64_t& fileTime);

}  // namespace mivo
