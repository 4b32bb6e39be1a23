// Resizing 8-bit RGBA pictures for the picture service: each target pixel averages the source pixels
// it covers when shrinking and interpolates between its two nearest neighbours per axis when
// enlarging. Weights are 8-bit fixed point, computed once per size pair and kept for the next
// picture of the same sizes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace mivo::platform {

class PictureResampler {
 public:
  // dst receives width × height RGBA pixels of src (sourceW × sourceH RGBA). With weightByAlpha the
  // colours are averaged in proportion to their alpha, so fully transparent pixels lend no colour.
  // Sizes are at least 1 and src holds sourceW × sourceH pixels (the caller checks both).
  void Resample(std::span<const uint8_t> src, int sourceW, int sourceH, std::vector<uint8_t>& dst, int width,
                int height, bool weightByAlpha);

 private:
  // For each target index along one axis, the first source index and the weights of the source
  // indices from there on (`taps` per target index, unused ones 0).
  struct AxisWeights {
    int sourceSize = 0;
    int targetSize = 0;
    int taps = 0;
    std::vector<int> first;
    std::vector<uint16_t> weights;
    void Build(int source, int target);
  };

  // dst gets axis.targetSize rows of `width` pixels, each a weighted sum of src's rows.
  void ResampleColumns(const uint8_t* src, int width, const AxisWeights& axis, uint8_t* dst);

  AxisWeights horizontal_;
  AxisWeights vertical_;
  std::vector<uint8_t> premultiplied_;
  std::vector<uint8_t> between_;
  std::vector<uint8_t> turned_;
  std::vector<uint8_t> turnedResult_;
};

}  // namespace mivo::platform
