// The per-pixel rules of drawing, applied to runs of contiguous pixels. Every blit, fill, fade and
// warp ends in one of these loops; they are written so that the compiler can vectorise them, and
// each gives exactly the result of PixelFormat::Blend or PixelFormat::Scale per pixel. The format is
// taken by value so that its constants live in registers for the whole loop.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "ui/PixelFormat.h"

namespace mivo::runs {

inline void Copy(uint16_t* dst, const uint16_t* src, size_t count) {
  if (count != 0) std::memcpy(dst, src, count * sizeof(uint16_t));
}

inline void Blend(PixelFormat format, uint16_t* __restrict dst, const uint16_t* __restrict src,
                  size_t count, uint32_t weight) {
  for (size_t i = 0; i < count; ++i) dst[i] = format.Blend(src[i], dst[i], weight);
}

// Pixels equal to key are left alone; the others are copied.
inline void KeyCopy(uint16_t* __restrict dst, const uint16_t* __restrict src, size_t count, uint16_t key) {
  for (size_t i = 0; i < count; ++i) dst[i] = src[i] == key ? dst[i] : src[i];
}

inline void KeyBlend(PixelFormat format, uint16_t* __restrict dst, const uint16_t* __restrict src,
                     size_t count, uint16_t key, uint32_t weight) {
  for (size_t i = 0; i < count; ++i) {
    const uint16_t blended = format.Blend(src[i], dst[i], weight);
    dst[i] = src[i] == key ? dst[i] : blended;
  }
}

// Per-pixel weight coverage × alpha >> 5. A product of 31 or less has weight 0 and leaves the
// destination as it is, and weight 32 gives the source, so one blend covers skip, blend and copy.
inline void Cover(PixelFormat format, uint16_t* __restrict dst, const uint16_t* __restrict src,
                  const uint8_t* __restrict coverage, size_t count, uint32_t alpha) {
  for (size_t i = 0; i < count; ++i) dst[i] = format.Blend(src[i], dst[i], (coverage[i] * alpha) >> 5);
}

inline void CoverKey(PixelFormat format, uint16_t* __restrict dst, const uint16_t* __restrict src,
                     const uint8_t* __restrict coverage, size_t count, uint32_t alpha, uint16_t key) {
  for (size_t i = 0; i < count; ++i) {
    const uint32_t weight = src[i] == key ? 0u : (coverage[i] * alpha) >> 5;
    dst[i] = format.Blend(src[i], dst[i], weight);
  }
}

inline void Fill(uint16_t* dst, size_t count, uint16_t colour) { std::fill_n(dst, count, colour); }

inline void BlendFill(PixelFormat format, uint16_t* dst, size_t count, uint16_t colour,
                      uint32_t weight) {
  for (size_t i = 0; i < count; ++i) dst[i] = format.Blend(colour, dst[i], weight);
}

// dst may be src: scaling in place is how the back buffer is darkened.
inline void Scale(PixelFormat format, uint16_t* dst, const uint16_t* src, size_t count, uint32_t level) {
  for (size_t i = 0; i < count; ++i) dst[i] = format.Scale(src[i], level);
}

}  // namespace mivo::runs
