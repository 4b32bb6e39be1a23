// The display's 16-bit pixel layouts and the integer arithmetic every drawing operation shares.
//
// A pixel is blended in "expanded form": its three channels are spread over 32 bits with guard bits
// between them, so one multiply weights all three channels at once and the guard bits absorb the
// carries and borrows between channels.
#pragma once

#include <cstdint>

namespace mivo {

struct PixelFormat {
  uint32_t foldShift;
  uint32_t redShift;
  uint32_t greenShift;  // right shift that turns an 8-bit green into this format's green bits
  uint32_t expandMask;
  uint16_t greenMask;
  uint32_t formatTag;
  uint32_t decodeFormat;  // the picture decoder's name for this layout

  constexpr uint32_t Expand(uint32_t pixel) const { return (pixel | (pixel << foldShift)) & expandMask; }
  constexpr uint16_t Fold(uint32_t expanded) const { return static_cast<uint16_t>(expanded | (expanded >> foldShift)); }

  // Source over destination with a weight of 0..32: 32 gives the source exactly, 0 the destination.
  // The arithmetic is unsigned and wraps on purpose.
  constexpr uint16_t Blend(uint16_t source, uint16_t destination, uint32_t weight) const {
    const uint32_t d = Expand(destination);
    const uint32_t s = Expand(source);
    return Fold((d + (((s - d) * weight) >> 5)) & expandMask);
  }
  // The pixel darkened towards black by level/32.
  constexpr uint16_t Scale(uint16_t pixel, uint32_t level) const {
    return Fold(((Expand(pixel) * level) >> 5) & expandMask);
  }
  constexpr uint16_t MakeColour(uint8_t red, uint8_t green, uint8_t blue) const {
    return static_cast<uint16_t>(((red >> 3) << redShift) | ((green >> greenShift) << 5) | (blue >> 3));
  }

  // The channels as they sit in a pixel: red and blue 5 bits, green 5 or 6 bits.
  constexpr uint32_t Red(uint16_t pixel) const { return (pixel >> redShift) & 0x1Fu; }
  constexpr uint32_t Green(uint16_t pixel) const { return (pixel & greenMask) >> 5; }
  constexpr uint32_t Blue(uint16_t pixel) const { return pixel & 0x1Fu; }
  constexpr uint16_t FromChannels(uint32_t red, uint32_t green, uint32_t blue) const {
    return static_cast<uint16_t>((red << redShift) | ((green << 5) & greenMask) | blue);
  }

  friend constexpr bool operator==(const PixelFormat&, const PixelFormat&) = default;
};

inline constexpr PixelFormat kRgb565{16, 11, 2, 0x07E0F81Fu, 0x07E0, 128, 0x00021006};
inline constexpr PixelFormat kRgb555{15, 10, 3, 0x01F07C1Fu, 0x03E0, 64, 0x00021005};

// The weights a blend takes; callers' alphas outside this range are clamped to it.
inline constexpr int kOpaque = 32;
constexpr uint32_t ClampWeight(int alpha) {
  return alpha <= 0 ? 0u : (alpha >= kOpaque ? static_cast<uint32_t>(kOpaque) : static_cast<uint32_t>(alpha));
}

// The weight of a pixel with this coverage drawn at this alpha (0..32); coverage above 32, which only
// damaged data has, counts as 32.
constexpr uint32_t CoverageWeight(uint8_t coverage, uint32_t alpha) {
  return ((coverage < kOpaque ? coverage : static_cast<uint32_t>(kOpaque)) * alpha) >> 5;
}

}  // namespace mivo
