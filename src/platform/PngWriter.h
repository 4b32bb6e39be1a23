// Screen shots as PNG files: 16-bit frames widened to 8 bits a channel (the top bits repeated into
// the low ones, so white stays 255) and encoded with libspng.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "platform/FrameOutput.h"

namespace mivo::platform {

// The PNG file's bytes; empty when the size does not match the pixels or encoding fails.
std::vector<uint8_t> EncodePng(int width, int height, std::span<const uint16_t> pixels, FramePixelLayout layout);

// Encodes and replaces the file atomically. False on any failure; the old file is then untouched.
bool WritePng(const std::filesystem::path& file, int width, int height, std::span<const uint16_t> pixels,
              FramePixelLayout layout);

// One 16-bit pixel as 8-bit red, green, blue.
struct Rgb8 {
  uint8_t red, green, blue;
  friend bool operator==(const Rgb8&, const Rgb8&) = default;
};
Rgb8 WidenPixel(uint16_t pixel, FramePixelLayout layout);

}  // namespace mivo::platform
