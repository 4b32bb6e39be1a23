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

// dst (height × width pixels) becomes src (width × height pixels) turned about its diagonal.
void Transpose(const uint8_t* src, int width, int height, uint8_t* dst) {
  constexpr int kBlock = 16;
  for (int y0 = 0; y0 < height; y0 += kBlock) {
    for (int x0 = 0; x0 < width; x0 += kBlock) {
      for (int y = y0; y < std::min(height, y0 + kBlock); ++y) {
        for (int x = x0; x < std::min(width, x0 + kBlock); ++x) {
          std::memcpy(dst + (static_cast<size_t>(x) * static_cast<size_t>(height) + static_cast<size_t>(y)) * 4,
                      src + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4, 4);
        }
      }
    }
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

void PictureResampler::ResampleColumns(const uint8_t* src, int width, const AxisWeights& axis, uint8_t* dst) {
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  rowSums_.resize(rowBytes);
  uint16_t* sums = rowSums_.data();
  const int taps = axis.taps;
  for (int y = 0; y < axis.targetSize; ++y) {
    const uint16_t* weight = &axis.weights[static_cast<size_t>(y) * static_cast<size_t>(taps)];
    const uint8_t* row = src + static_cast<size_t>(axis.first[static_cast<size_t>(y)]) * rowBytes;
    const uint16_t w0 = weight[0];
    for (size_t i = 0; i < rowBytes; ++i) sums[i] = static_cast<uint16_t>(w0 * row[i] + kRounding);
    for (int k = 1; k < taps; ++k) {
      row += rowBytes;
      const uint16_t w = weight[k];
      if (w == 0) continue;
      for (size_t i = 0; i < rowBytes; ++i) sums[i] = static_cast<uint16_t>(sums[i] + w * row[i]);
    }
    uint8_t* out = dst + static_cast<size_t>(y) * rowBytes;
    for (size_t i = 0; i < rowBytes; ++i) out[i] = static_cast<uint8_t>(sums[i] >> kWeightBits);
  }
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
