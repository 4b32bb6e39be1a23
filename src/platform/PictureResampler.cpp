#include "platform/PictureResampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace mivo::platform {
namespace {

constexpr int kWeightBits = 14;
constexpr int kWeightOne = 1 << kWeightBits;
constexpr int kRounding = 1 << (kWeightBits - 1);

uint8_t Settle(int32_t sum) {
  return static_cast<uint8_t>(std::clamp((sum + kRounding) >> kWeightBits, 0, 255));
}

// Fixed-point weights that add up to exactly one, so a plain area keeps its colour.
void Quantise(const std::vector<double>& exact, int16_t* out) {
  int total = 0;
  size_t largest = 0;
  for (size_t k = 0; k < exact.size(); ++k) {
    out[k] = static_cast<int16_t>(std::lround(exact[k] * kWeightOne));
    total += out[k];
    if (exact[k] > exact[largest]) largest = k;
  }
  out[largest] = static_cast<int16_t>(out[largest] + (kWeightOne - total));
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

void PictureResampler::ResampleRows(const uint8_t* src, int sourceW, int rows, uint8_t* dst, int width) const {
  const int taps = horizontal_.taps;
  for (int y = 0; y < rows; ++y) {
    const uint8_t* row = src + static_cast<size_t>(y) * static_cast<size_t>(sourceW) * 4;
    uint8_t* out = dst + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
    for (int x = 0; x < width; ++x) {
      const uint8_t* pixel = row + static_cast<size_t>(horizontal_.first[static_cast<size_t>(x)]) * 4;
      const int16_t* weight = &horizontal_.weights[static_cast<size_t>(x) * static_cast<size_t>(taps)];
      int32_t r = 0, g = 0, b = 0, a = 0;
      for (int k = 0; k < taps; ++k, pixel += 4) {
        r += weight[k] * pixel[0];
        g += weight[k] * pixel[1];
        b += weight[k] * pixel[2];
        a += weight[k] * pixel[3];
      }
      out[x * 4 + 0] = Settle(r);
      out[x * 4 + 1] = Settle(g);
      out[x * 4 + 2] = Settle(b);
      out[x * 4 + 3] = Settle(a);
    }
  }
}

void PictureResampler::ResampleColumns(const uint8_t* src, int width, uint8_t* dst, int height) {
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  rowSums_.resize(rowBytes);
  const int taps = vertical_.taps;
  for (int y = 0; y < height; ++y) {
    std::fill(rowSums_.begin(), rowSums_.end(), 0);
    const int16_t* weight = &vertical_.weights[static_cast<size_t>(y) * static_cast<size_t>(taps)];
    for (int k = 0; k < taps; ++k) {
      if (weight[k] == 0) continue;
      const uint8_t* row = src + static_cast<size_t>(vertical_.first[static_cast<size_t>(y)] + k) * rowBytes;
      const int32_t w = weight[k];
      int32_t* sums = rowSums_.data();
      for (size_t i = 0; i < rowBytes; ++i) sums[i] += w * row[i];
    }
    uint8_t* out = dst + static_cast<size_t>(y) * rowBytes;
    for (size_t i = 0; i < rowBytes; ++i) out[i] = Settle(rowSums_[i]);
  }
}

void PictureResampler::Resample(std::span<const uint8_t> src, int sourceW, int sourceH, std::vector<uint8_t>& dst,
                                int width, int height, bool weightByAlpha) {
  dst.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  if (weightByAlpha) {
    Premultiply(src, premultiplied_);
    src = premultiplied_;
  }
  const uint8_t* rows = src.data();
  if (width != sourceW) {
    horizontal_.Build(sourceW, width);
    between_.resize(static_cast<size_t>(width) * static_cast<size_t>(sourceH) * 4);
    ResampleRows(src.data(), sourceW, sourceH, between_.data(), width);
    rows = between_.data();
  }
  if (height != sourceH) {
    vertical_.Build(sourceH, height);
    ResampleColumns(rows, width, dst.data(), height);
  } else {
    std::memcpy(dst.data(), rows, dst.size());
  }
  if (weightByAlpha) Unpremultiply(dst);
}

}  // namespace mivo::platform
