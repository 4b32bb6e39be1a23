#include "pixels/PixelRuns.h"

#include <algorithm>
#include <cstring>

// ThreadSanitizer instruments the loader's choice (an ifunc resolver), which runs before its runtime
// is up and so crashes the program at load: such a build keeps the baseline loops only.
#if defined(__SANITIZE_THREAD__)
#define MIVO_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define MIVO_THREAD_SANITIZER 1
#endif
#endif

// The loops are built twice on x86-64, for AVX2 and for the baseline, and the loader picks one.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(MIVO_THREAD_SANITIZER)
#define MIVO_PIXEL_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define MIVO_PIXEL_LOOP
#endif

namespace mivo::runs {

namespace {

// Sixteen pixels, one per 16-bit lane. The helpers take and give lanes by reference: they are
// inlined into loops built for different instruction sets, which must not disagree on how a 32-byte
// value is passed.
constexpr size_t kLanes = 16;
using Lanes = uint16_t __attribute__((vector_size(kLanes * sizeof(uint16_t))));
using SignedLanes = int16_t __attribute__((vector_size(kLanes * sizeof(int16_t))));
using ByteLanes = uint8_t __attribute__((vector_size(kLanes)));

#define MIVO_LANES_INLINE [[gnu::always_inline]] inline

MIVO_LANES_INLINE void Load(Lanes& lanes, const uint16_t* pixels) { std::memcpy(&lanes, pixels, sizeof lanes); }
MIVO_LANES_INLINE void Store(uint16_t* pixels, const Lanes& lanes) { std::memcpy(pixels, &lanes, sizeof lanes); }

MIVO_LANES_INLINE void Splat(Lanes& lanes, uint32_t value) {
  lanes = Lanes{};
  lanes += static_cast<uint16_t>(value);
}

// Coverage × alpha >> 5, coverage above 32 counting as 32.
MIVO_LANES_INLINE void LoadCoverageWeights(Lanes& weights, const uint8_t* coverage, uint32_t alpha) {
  ByteLanes bytes;
  std::memcpy(&bytes, coverage, sizeof bytes);
  Lanes opaque;
  Splat(opaque, 32);
  weights = __builtin_convertvector(bytes, Lanes);
  weights = weights > opaque ? opaque : weights;
  if (alpha != 32) weights = (weights * static_cast<uint16_t>(alpha)) >> 5;
}

// The expanded-form blend, channel by channel: each channel becomes d + floor(w × (s − d) / 32).
// In expanded form the guard bits take every borrow and carry and the mask drops them, which leaves
// exactly this per channel (for weights 0..32), so 16-bit lanes give the same bits. The layout is
// fixed at compile time so that every shift and mask is a constant.
template <bool Rgb565>
struct ChannelBlend {
  static constexpr uint16_t kRedShift = Rgb565 ? 11 : 10;
  static constexpr uint16_t kGreenMask = Rgb565 ? 0x07E0 : 0x03E0;

  // d becomes s blended over d.
  MIVO_LANES_INLINE static void Over(Lanes& d, const Lanes& s, const Lanes& weight) {
    using S = SignedLanes;
    const auto w = reinterpret_cast<const S&>(weight);
    const S blue = reinterpret_cast<S>(s & 0x1F) - reinterpret_cast<S>(d & 0x1F);
    const S green = (reinterpret_cast<S>(s & kGreenMask) - reinterpret_cast<S>(d & kGreenMask)) >> 5;
    S red;
    if constexpr (Rgb565) {
      red = reinterpret_cast<S>(s >> kRedShift) - reinterpret_cast<S>(d >> kRedShift);
    } else {
      // The unused top bit of a 15-bit pixel is dropped, as the expanded form drops it.
      red = (reinterpret_cast<S>(s & 0x7C00) - reinterpret_cast<S>(d & 0x7C00)) >> kRedShift;
    }
    d += reinterpret_cast<Lanes>((blue * w) >> 5) + (reinterpret_cast<Lanes>((green * w) >> 5) << 5) +
         (reinterpret_cast<Lanes>((red * w) >> 5) << kRedShift);
    if constexpr (!Rgb565) d &= 0x7FFF;
  }
};

// Runs body with the blend of the format's layout; a layout of neither kind runs nothing.
template <typename Body>
MIVO_LANES_INLINE void WithBlend(const PixelFormat& format, Body body) {
  if (format == kRgb565) {
    body(ChannelBlend<true>{});
  } else if (format == kRgb555) {
    body(ChannelBlend<false>{});
  }
}

}  // namespace

void Copy(uint16_t* dst, const uint16_t* src, size_t count) {
  if (count != 0) std::memcpy(dst, src, count * sizeof(uint16_t));
}

MIVO_PIXEL_LOOP
void Fill(uint16_t* dst, size_t count, uint16_t colour) {
  Lanes lanes;
  Splat(lanes, colour);
  size_t i = 0;
  for (; i + kLanes <= count; i += kLanes) Store(dst + i, lanes);
  std::fill_n(dst + i, count - i, colour);
}

namespace {
// Red and green of a canvas pixel: where they sit, shifted right, and their five bits there.
struct CanvasShifts {
  uint32_t red, redMask, green, greenMask;
};
MIVO_LANES_INLINE uint32_t FromCanvasPixel(uint32_t rgb, const CanvasShifts& at) {
  return ((rgb >> at.red) & at.redMask) | ((rgb >> at.green) & at.greenMask) | ((rgb >> 3) & 0x1F);
}
}  // namespace

MIVO_PIXEL_LOOP
void FromCanvas(const PixelFormat& format, uint16_t* dst, const uint32_t* src, size_t count) {
  const CanvasShifts at = format == kRgb555 ? CanvasShifts{9, 0x7C00, 6, 0x03E0} : CanvasShifts{8, 0xF800, 5, 0x07C0};
  using Wide = uint32_t __attribute__((vector_size(kLanes * sizeof(uint32_t))));
  size_t i = 0;
  for (; i + kLanes <= count; i += kLanes) {
    Wide rgb;
    std::memcpy(&rgb, src + i, sizeof rgb);
    const Wide pixel = ((rgb >> at.red) & at.redMask) | ((rgb >> at.green) & at.greenMask) | ((rgb >> 3) & 0x1F);
    Store(dst + i, __builtin_convertvector(pixel, Lanes));
  }
  for (; i < count; ++i) dst[i] = static_cast<uint16_t>(FromCanvasPixel(src[i], at));
}

// Each loop below does whole groups of lanes in the layout's blend and leaves the rest (and any
// other layout) to the per-pixel formula.
#define MIVO_LANES_BODY [&](auto blend) __attribute__((always_inline))

// Source over destination with one weight; keyed, pixels equal to key keep their destination.
template <bool Keyed>
MIVO_LANES_INLINE void BlendRun(const PixelFormat& format, uint16_t* dst, const uint16_t* src, size_t count,
                                uint16_t key, uint32_t weight) {
  size_t i = 0;
  WithBlend(format, MIVO_LANES_BODY {
    Lanes w, s, d;
    Splat(w, weight);
    for (; i + kLanes <= count; i += kLanes) {
      Load(s, src + i);
      Load(d, dst + i);
      Lanes blended = d;
      blend.Over(blended, s, w);
      if constexpr (Keyed) {
        const auto keep = reinterpret_cast<Lanes>(s == key);
        blended = (d & keep) | (blended & ~keep);
      }
      Store(dst + i, blended);
    }
  });
  for (; i < count; ++i) dst[i] = Keyed && src[i] == key ? dst[i] : format.Blend(src[i], dst[i], weight);
}

// Source over destination weighted pixel by pixel by coverage; keyed, key pixels get weight 0.
template <bool Keyed>
MIVO_LANES_INLINE void CoverRun(const PixelFormat& format, uint16_t* dst, const uint16_t* src,
                                const uint8_t* coverage, size_t count, uint32_t alpha, uint16_t key) {
  size_t i = 0;
  WithBlend(format, MIVO_LANES_BODY {
    Lanes w, s, d;
    for (; i + kLanes <= count; i += kLanes) {
      LoadCoverageWeights(w, coverage + i, alpha);
      Load(s, src + i);
      Load(d, dst + i);
      if constexpr (Keyed) w &= ~reinterpret_cast<Lanes>(s == key);
      blend.Over(d, s, w);
      Store(dst + i, d);
    }
  });
  for (; i < count; ++i) {
    dst[i] = format.Blend(src[i], dst[i], Keyed && src[i] == key ? 0 : CoverageWeight(coverage[i], alpha));
  }
}

MIVO_PIXEL_LOOP
void Blend(const PixelFormat& format, uint16_t* dst, const uint16_t* src, size_t count, uint32_t weight) {
  BlendRun<false>(format, dst, src, count, 0, weight);
}

MIVO_PIXEL_LOOP
void KeyBlend(const PixelFormat& format, uint16_t* dst, const uint16_t* src, size_t count, uint16_t key,
              uint32_t weight) {
  BlendRun<true>(format, dst, src, count, key, weight);
}

MIVO_PIXEL_LOOP
void Cover(const PixelFormat& format, uint16_t* dst, const uint16_t* src, const uint8_t* coverage, size_t count,
           uint32_t alpha) {
  CoverRun<false>(format, dst, src, coverage, count, alpha, 0);
}

MIVO_PIXEL_LOOP
void CoverKey(const PixelFormat& format, uint16_t* dst, const uint16_t* src, const uint8_t* coverage,
              size_t count, uint32_t alpha, uint16_t key) {
  CoverRun<true>(format, dst, src, coverage, count, alpha, key);
}

MIVO_PIXEL_LOOP
void BlendFill(const PixelFormat& format, uint16_t* dst, size_t count, uint16_t colour, uint32_t weight) {
  size_t i = 0;
  WithBlend(format, MIVO_LANES_BODY {
    Lanes w, s, d;
    Splat(w, weight);
    Splat(s, colour);
    for (; i + kLanes <= count; i += kLanes) {
      Load(d, dst + i);
      blend.Over(d, s, w);
      Store(dst + i, d);
    }
  });
  for (; i < count; ++i) dst[i] = format.Blend(colour, dst[i], weight);
}

MIVO_PIXEL_LOOP
void KeyCopy(uint16_t* dst, const uint16_t* src, size_t count, uint16_t key) {
  Lanes s, d;
  size_t i = 0;
  for (; i + kLanes <= count; i += kLanes) {
    Load(s, src + i);
    Load(d, dst + i);
    const auto keep = reinterpret_cast<Lanes>(s == key);
    d = (d & keep) | (s & ~keep);
    Store(dst + i, d);
  }
  for (; i < count; ++i) dst[i] = src[i] == key ? dst[i] : src[i];
}

// Darkening by level/32 is blending towards black with weight 32 − level.
MIVO_PIXEL_LOOP
void Scale(const PixelFormat& format, uint16_t* dst, const uint16_t* src, size_t count, uint32_t level) {
  size_t i = 0;
  WithBlend(format, MIVO_LANES_BODY {
    const Lanes black{};
    Lanes w, d;
    Splat(w, 32 - std::min<uint32_t>(level, 32));
    for (; i + kLanes <= count; i += kLanes) {
      Load(d, src + i);
      blend.Over(d, black, w);
      Store(dst + i, d);
    }
  });
  for (; i < count; ++i) dst[i] = format.Scale(src[i], level);
}

}  // namespace mivo::runs
