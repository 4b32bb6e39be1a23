#include "platform/PictureResampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace mivo::platform {
namespace {

// Weights of 8 bits keep every sum within 16 bits (255 × 256), so both passes run on 16-bit lanes,
// twice as many per instruction as 32-bit ones; the result is shown in 5 or 6 bits a channel anyway.
constexpr int kWeightBits = 8;
constexpr int kWeightOne = 1 << kWeightBits;
constexpr int kRounding = 1 << (kWeightBits - 1);

// Fixed-point weights that add up to exactly one, so a plain area keeps its colour.
void Quantise(const std::vector<double>& exact, uint16_t* out) {
  int total = 0;
  size_t largest = 0;
  for (size_t k = 0; k < exact.size(); ++k) {
    out[k] = static_cast<uint16_t>(std::lround(exact[k] * kWeightOne));
    total += out[k];
    if (exact[k] > exact[largest]) largest = k;
  }
  out[largest] = static_cast<uint16_t>(out[largest] + (kWeightOne - total));
}

void Premultiply(std::span<const uint8_t> src, std::vector<uint8_t>& dst) {
  dst.resize(src.size());
  for (size_t i = 0; i + 3 < src.size(); i += 4) {
    const uint32_t alpha = src[i + 3];
    for (size_t c = 0; c < 3; ++c) dst[i + c] = static_cast<uint8_t>((src[i + c] * alpha + 127) / 255);
    dst[i + 3] = static_cast<uint8_t>(alpha);
  }
}

void Unpremultiply(std::vector<uint8_t>& pixels) {
  for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
    const uint32_t alpha = pixels[i + 3];
    for (size_t c = 0; c < 3; ++c) {
      pixels[i + c] =
          alpha == 0 ? 0 : static_cast<uint8_t>(std::min<uint32_t>(255, (pixels[i + c] * 255u + alpha / 2) / alpha));
    }
  }
}

// dst (height × width pixels) becomes src (width × height pixels) turned about its diagonal: blocks
// of 4 × 4 pixels are turned in registers, the ragged edges a pixel at a time.
void Transpose(const uint8_t* src, int width, int height, uint8_t* dst) {
  using Quad = uint32_t __attribute__((vector_size(16)));
  const auto w = static_cast<size_t>(width), h = static_cast<size_t>(height);
  auto pixel = [](auto* base, size_t row, size_t column, size_t rowLength) {
    return base + (row * rowLength + column) * 4;
  };
  const size_t wholeW = w / 4 * 4, wholeH = h / 4 * 4;
  for (size_t y = 0; y < wholeH; y += 4) {
    for (size_t x = 0; x < wholeW; x += 4) {
      Quad r[4];
      for (size_t k = 0; k < 4; ++k) std::memcpy(&r[k], pixel(src, y + k, x, w), sizeof r[k]);
      const Quad t0 = __builtin_shufflevector(r[0], r[1], 0, 4, 1, 5);
      const Quad t1 = __builtin_shufflevector(r[0], r[1], 2, 6, 3, 7);
      const Quad t2 = __builtin_shufflevector(r[2], r[3], 0, 4, 1, 5);
      const Quad t3 = __builtin_shufflevector(r[2], r[3], 2, 6, 3, 7);
      const Quad c[4] = {__builtin_shufflevector(t0, t2, 0, 1, 4, 5), __builtin_shufflevector(t0, t2, 2, 3, 6, 7),
                         __builtin_shufflevector(t1, t3, 0, 1, 4, 5), __builtin_shufflevector(t1, t3, 2, 3, 6, 7)};
      for (size_t k = 0; k < 4; ++k) std::memcpy(pixel(dst, x + k, y, h), &c[k], sizeof c[k]);
    }
  }
  for (size_t y = 0; y < h; ++y) {
    for (size_t x = y < wholeH ? wholeW : 0; x < w; ++x) std::memcpy(pixel(dst, x, y, h), pixel(src, y, x, w), 4);
  }
}

}  // namespace

void PictureResampler::AxisWeights::Build(int source, int target) {
  if (source == sourceSize && target == targetSize) return;
  sourceSize = source;
  targetSize = target;
  const double scale = static_cast<double>(source) / target;
  const bool shrinking = scale >= 1.0;
  taps = std::min(source, shrinking ? static_cast<int>(std::ceil(scale)) + 1 : 2);
  first.assign(static_cast<size_t>(target), 0);
  weights.assign(static_cast<size_t>(target) * static_cast<size_t>(taps), 0);

  std::vector<double> exact;
  for (int i = 0; i < target; ++i) {
    int start = 0;
    exact.clear();
    if (shrinking) {
      // The source span [begin, end) that target pixel i covers, each source pixel weighted by how
      // much of it lies inside.
      const double begin = i * scale;
      const double end = std::min<double>(source, (i + 1) * scale);
      start = static_cast<int>(begin);
      for (int j = start; j < source && j < end; ++j) {
        exact.push_back((std::min<double>(j + 1, end) - std::max<double>(j, begin)) / scale);
      }
    } else {
      const double centre = std::max(0.0, (i + 0.5) * scale - 0.5);
      start = std::min(static_cast<int>(centre), source - 1);
      const double fraction = centre - start;
      exact.push_back(1.0 - fraction);
      if (start + 1 < source) exact.push_back(fraction);
    }
    // Keep every tap inside the source: a span at the far edge starts earlier, with leading zeros.
    const int shifted = std::max(0, std::min(start, source - taps));
    std::vector<double> padded(static_cast<size_t>(taps), 0.0);
    const size_t offset = static_cast<size_t>(start - shifted);
    for (size_t k = 0; k < exact.size() && offset + k < padded.size(); ++k) padded[offset + k] = exact[k];
    first[static_cast<size_t>(i)] = shifted;
    Quantise(padded, &weights[static_cast<size_t>(i) * static_cast<size_t>(taps)]);
  }
}

namespace {

// Sixteen bytes at a time in 16-bit lanes, every tap of a run before the next run, so the sums stay in
// registers; the lanes are the compiler's vector extension, built once for AVX2 (one register) and
// once for the baseline (two).
using Bytes = uint8_t __attribute__((vector_size(16)));
using Lanes = uint16_t __attribute__((vector_size(32)));

struct ColumnPass {
  const uint8_t* src;
  size_t rowBytes;
  int taps;
  int targetRows;
  const int* first;
  const uint16_t* weights;
  uint8_t* dst;
};

[[gnu::always_inline]] inline void RunColumnPass(const ColumnPass& pass) {
  constexpr size_t kRun = sizeof(Bytes);
  const size_t rowBytes = pass.rowBytes;
  const size_t runs = rowBytes / kRun * kRun;
  const int taps = pass.taps;
  for (int y = 0; y < pass.targetRows; ++y) {
    const uint16_t* weight = pass.weights + static_cast<size_t>(y) * static_cast<size_t>(taps);
    const uint8_t* first = pass.src + static_cast<size_t>(pass.first[y]) * rowBytes;
    uint8_t* out = pass.dst + static_cast<size_t>(y) * rowBytes;
    for (size_t i = 0; i < runs; i += kRun) {
      Lanes sums = Lanes{} + static_cast<uint16_t>(kRounding);
      const uint8_t* row = first + i;
      for (int k = 0; k < taps; ++k, row += rowBytes) {
        Bytes bytes;
        std::memcpy(&bytes, row, sizeof bytes);
        sums += __builtin_convertvector(bytes, Lanes) * weight[k];
      }
      const Bytes result = __builtin_convertvector(sums >> kWeightBits, Bytes);
      std::memcpy(out + i, &result, sizeof result);
    }
    for (size_t i = runs; i < rowBytes; ++i) {
      uint16_t sum = kRounding;
      const uint8_t* row = first + i;
      for (int k = 0; k < taps; ++k, row += rowBytes) sum = static_cast<uint16_t>(sum + weight[k] * *row);
      out[i] = static_cast<uint8_t>(sum >> kWeightBits);
    }
  }
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target("avx2"))) void RunColumnPassWide(const ColumnPass& pass) { RunColumnPass(pass); }
void RunColumnPassBaseline(const ColumnPass& pass) { RunColumnPass(pass); }
void ColumnPassOf(const ColumnPass& pass) {
  static const bool wide = __builtin_cpu_supports("avx2");
  if (wide) {
    RunColumnPassWide(pass);
  } else {
    RunColumnPassBaseline(pass);
  }
}
#else
void ColumnPassOf(const ColumnPass& pass) { RunColumnPass(pass); }
#endif

}  // namespace

void PictureResampler::ResampleColumns(const uint8_t* src, int width, const AxisWeights& axis, uint8_t* dst) {
  ColumnPassOf({src, static_cast<size_t>(width) * 4, axis.taps, axis.targetSize, axis.first.data(),
                axis.weights.data(), dst});
}

void PictureResampler::Resample(std::span<const uint8_t> src, int sourceW, int sourceH, std::vector<uint8_t>& dst,
                                int width, int height, bool weightByAlpha) {
  dst.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  if (weightByAlpha) {
    Premultiply(src, premultiplied_);
    src = premultiplied_;
  }
  // Both passes run down the columns, along whole rows, which the compiler vectorises; across the
  // rows the picture is turned on its side and back.
  const uint8_t* rows = src.data();
  if (height != sourceH) {
    vertical_.Build(sourceH, height);
    between_.resize(static_cast<size_t>(sourceW) * static_cast<size_t>(height) * 4);
    ResampleColumns(src.data(), sourceW, vertical_, between_.data());
    rows = between_.data();
  }
  if (width != sourceW) {
    horizontal_.Build(sourceW, width);
    turned_.resize(static_cast<size_t>(sourceW) * static_cast<size_t>(height) * 4);
    Transpose(rows, sourceW, height, turned_.data());
    turnedResult_.resize(dst.size());
    ResampleColumns(turned_.data(), height, horizontal_, turnedResult_.data());
    Transpose(turnedResult_.data(), height, width, dst.data());
  } else {
    std::memcpy(dst.data(), rows, dst.size());
  }
  if (weightByAlpha) Unpremultiply(dst);
}

}  // namespace mivo::platform
