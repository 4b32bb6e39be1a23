/*
 * Checks every bulk routine in runs against the single-pixel PixelFormat method it must match,
 * once for each of the two formats the suite is instantiated with. SetUp fills source and
 * destination with seeded random values, plants the key colour in every fifth source pixel and
 * gives random coverage, so each routine meets keyed, partly covered and over-range pixels. Each
 * rule runs on a fresh copy of the destination for every weight from 0 to 32 and is compared pixel
 * by pixel. A second test checks that Fill stops at its count and that FromCanvas keeps the top
 * five bits of each 8-bit channel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "pixels/PixelRuns.h"

namespace mivo {
namespace {

// The runs work on many pixels at a time; every one must give exactly the per-pixel formula.
class PixelRunsTest : public ::testing::TestWithParam<PixelFormat> {
 protected:
  static constexpr size_t kCount = 16 * 7 + 5;  // whole groups of lanes and a remainder

  void SetUp() override {
    // Seeding from the format's foldShift gives each instantiation different but repeatable data.
    std::mt19937 random(GetParam().foldShift);
    for (auto* pixels : {&src_, &dst_}) {
      pixels->resize(kCount);
      for (auto& p : *pixels) p = static_cast<uint16_t>(random());
    }
    // Pixels 0, 5, 10, …, 115 hold the key, which is 24 keyed pixels spread across whole groups
    // and the remainder.
    for (size_t i = 0; i < kCount; i += 5) src_[i] = kKey;
    coverage_.resize(kCount);
    // Coverage runs from 0 to 32, where 32 is full.
    for (auto& c : coverage_) c = static_cast<uint8_t>(random() % 33);
    // 200 lies above 32; coverWeight clamps it, so this pixel is expected to blend as if fully
    // covered.
    coverage_[3] = 200;  // damaged coverage counts as opaque
  }

  static constexpr uint16_t kKey = 0x0841;
  std::vector<uint16_t> src_, dst_;
  std::vector<uint8_t> coverage_;
};

TEST_P(PixelRunsTest, EveryRuleMatchesThePerPixelFormula) {
  const PixelFormat format = GetParam();
  for (uint32_t w = 0; w <= 32; ++w) {
    auto expect = [&](const char* rule, auto run, auto formula) {
      // Each rule starts from an untouched copy of dst_, so one rule's output never feeds the
      // next.
      std::vector<uint16_t> got = dst_;
      run(got.data());
      for (size_t i = 0; i < kCount; ++i) {
        ASSERT_EQ(got[i], formula(i)) << rule << " weight " << w << " pixel " << i;
      }
    };
    // The weight is scaled by coverage out of 32: coverage 16 at weight 32 gives (16 × 32) >> 5 =
    // 16, and coverage 200 at weight 20 clamps to 32 and gives 20.
    auto coverWeight = [&](size_t i) { return (std::min<uint32_t>(coverage_[i], 32) * w) >> 5; };
    expect(
        "Blend", [&](uint16_t* d) { runs::Blend(format, d, src_.data(), kCount, w); },
        [&](size_t i) { return format.Blend(src_[i], dst_[i], w); });
    expect(
        "BlendFill", [&](uint16_t* d) { runs::BlendFill(format, d, kCount, 0xA5C3, w); },
        [&](size_t i) { return format.Blend(0xA5C3, dst_[i], w); });
    expect(
        "KeyBlend", [&](uint16_t* d) { runs::KeyBlend(format, d, src_.data(), kCount, kKey, w); },
        [&](size_t i) { return src_[i] == kKey ? dst_[i] : format.Blend(src_[i], dst_[i], w); });
    expect(
        "Cover", [&](uint16_t* d) { runs::Cover(format, d, src_.data(), coverage_.data(), kCount, w); },
        [&](size_t i) { return format.Blend(src_[i], dst_[i], coverWeight(i)); });
    // Keyed pixels are expected to match a weight-0 blend rather than being skipped outright.
    expect(
        "CoverKey", [&](uint16_t* d) { runs::CoverKey(format, d, src_.data(), coverage_.data(), kCount, w, kKey); },
        [&](size_t i) { return format.Blend(src_[i], dst_[i], src_[i] == kKey ? 0 : coverWeight(i)); });
    expect(
        "Scale", [&](uint16_t* d) { runs::Scale(format, d, src_.data(), kCount, w); },
        [&](size_t i) { return format.Scale(src_[i], w); });
    // Source and destination are the same buffer here, so each pixel has to be read before it is
    // overwritten.
    expect(
        "Scale in place", [&](uint16_t* d) { runs::Scale(format, d, d, kCount, w); },
        [&](size_t i) { return format.Scale(dst_[i], w); });
  }
  std::vector<uint16_t> got = dst_;
  // KeyCopy takes no format or weight: unkeyed source pixels are copied verbatim and keyed ones
  // leave the destination as it was.
  runs::KeyCopy(got.data(), src_.data(), kCount, kKey);
  for (size_t i = 0; i < kCount; ++i) ASSERT_EQ(got[i], src_[i] == kKey ? dst_[i] : src_[i]) << i;
}

TEST_P(PixelRunsTest, FillAndTextCanvasConversionCoverEveryPixel) {
  const PixelFormat format = GetParam();
  std::vector<uint16_t> got = dst_;
  // One pixel short of the buffer, so the untouched last pixel shows Fill writes no further than
  // its count.
  runs::Fill(got.data(), kCount - 1, 0xA5C3);
  for (size_t i = 0; i + 1 < kCount; ++i) ASSERT_EQ(got[i], 0xA5C3) << i;
  EXPECT_EQ(got.back(), dst_.back());

  std::mt19937 random(7);
  std::vector<uint32_t> canvas(kCount);
  for (auto& p : canvas) p = static_cast<uint32_t>(random());  // the unused top byte is set too
  runs::FromCanvas(format, got.data(), canvas.data(), kCount);
  for (size_t i = 0; i < kCount; ++i) {
    // Each channel keeps the top five of its eight bits: canvas 0x00FF8040 gives r 31, g 16, b 8.
    const uint32_t r = (canvas[i] >> 19) & 0x1F, g = (canvas[i] >> 11) & 0x1F, b = (canvas[i] >> 3) & 0x1F;
    // In 565 the five green bits are shifted by 6, so the lowest green bit stays 0; with the
    // values above this gives (31 << 11) | (16 << 6) | 8 = 64520.
    const uint32_t expected = format == kRgb565 ? (r << 11) | (g << 6) | b : (r << 10) | (g << 5) | b;
    ASSERT_EQ(got[i], expected) << "pixel " << i;
  }
}

// The name generator gives the two instantiations readable names in test output.
INSTANTIATE_TEST_SUITE_P(Formats, PixelRunsTest, ::testing::Values(kRgb565, kRgb555),
                         [](const auto& info) { return info.param == kRgb565 ? "Rgb565" : "Rgb555"; });

}  // namespace
}  // namespace mivo
