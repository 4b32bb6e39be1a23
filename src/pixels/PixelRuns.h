// The per-pixel rules of drawing, applied to runs of contiguous pixels. Every blit, fill, fade and
// warp ends in one of these loops. Each gives exactly what PixelFormat::Blend or PixelFormat::Scale
// gives pixel by pixel; they work on many pixels at a time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pixels/PixelFormat.h"

namespace mivo::runs {

void Copy(uint16_t* dst, const uint16_t* src, size_t count);
void Fill(uint16_t* dst, size_t count, uint16_t colour);

// Weights are 0..32.
void Blend(const PixelFormat& format, uint16_t* dst, const uint16_t* src, size_t count, uint32_t weight);
void BlendFill(const PixelFormat& format, uint16_t* dst, size_t count, uint16_t colour, uint32_t weight);

// Pixels equal to key are left alone; the others are copied or blended.
void KeyCopy(uint16_t* dst, const uint16_t* src, size_t count, uint16_t key);
void KeyBlend(const PixelFormat& format, uint16_t* dst, const uint16_t* src, size_t count, uint16_t key,
              uint32_t weight);

// Each pixel blended with weight coverage × alpha >> 5 (coverage above 32 counts as 32). A product of
// 31 or less gives weight 0 and leaves the destination as it is, weight 32 gives the source: one
// blend covers skip, blend and copy. CoverKey also leaves key pixels alone.
void Cover(const PixelFormat& format, uint16_t* dst, const uint16_t* src, const uint8_t* coverage, size_t count,
           uint32_t alpha);
void CoverKey(const PixelFormat& format, uint16_t* dst, const uint16_t* src, const uint8_t* coverage, size_t count,
              uint32_t alpha, uint16_t key);

// Text canvas pixels 0x00RRGGBB in the display's layout, each channel cut to five bits as the
// handheld's 16-bit (RGB555) bitmap holds them; an RGB565 display moves red and green up a bit, so
// its green keeps a zero lowest bit.
void FromCanvas(const PixelFormat& format, uint16_t* dst, const uint32_t* src, size_t count);

// Every pixel darkened by level/32; dst may be src.
void Scale(const PixelFormat& format, uint16_t* dst, const uint16_t* src, size_t count, uint32_t level);

}  // namespace mivo::runs
