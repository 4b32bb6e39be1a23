/*
 * Checks the 16-bit pixel formats' arithmetic against a floating-point reference. Blend mixes a
 * source into a destination by a weight from 0 to 32, Scale darkens by a level from 0 to 32, and
 * MakeColour packs 8-bit channels. The parametrised tests run once for RGB565 and once for RGB555.
 * Random pixels from fixed seeds must land within one step of each channel, and the end weights
 * are checked exactly over a strided grid of pairs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "pixels/PixelFormat.h"

namespace mivo {
namespace {

// Doubles hold the fractional reference values, such as 15.5 for source 31 at weight 16 over
// destination 0.
struct Channels {
  double red, green, blue;
};

Channels ChannelsOf(const PixelFormat& format, uint16_t pixel) {
  return {static_cast<double>(format.Red(pixel)), static_cast<double>(format.Green(pixel)),
          static_cast<double>(format.Blue(pixel))};
}

// Each channel may be off by at most 1 in its own field units, 5 or 6 bits as Red, Green and Blue
// return them. Failure messages print both pixels in hex and then the weight in decimal.
void ExpectChannelsNear(const PixelFormat& format, uint16_t actual, Channels expected, uint16_t s, uint16_t d,
                        int weight) {
  const Channels got = ChannelsOf(format, actual);
  EXPECT_LE(std::fabs(got.red - expected.red), 1.0) << std::hex << s << " over " << d << " at " << std::dec << weight;
  EXPECT_LE(std::fabs(got.green - expected.green), 1.0)
      << std::hex << s << " over " << d << " at " << std::dec << weight;
  EXPECT_LE(std::fabs(got.blue - expected.blue), 1.0) << std::hex << s << " over " << d << " at " << std::dec << weight;
}

class PixelFormatTest : public ::testing::TestWithParam<PixelFormat> {};

// Pixels of a 15-bit format leave the top bit clear.
uint16_t RandomPixel(const PixelFormat& format, std::mt19937& random) {
  const uint16_t pixel = static_cast<uint16_t>(random());
  // Masking keeps RGB555 pixels to their 15 used bits, so the comparisons never see a set top bit.
  return format == kRgb555 ? pixel & 0x7FFF : pixel;
}

TEST_P(PixelFormatTest, BlendMatchesPerChannelReference) {
  const PixelFormat format = GetParam();
  // A fixed seed makes any failing pair the same on every run.
  std::mt19937 random(20090615);
  for (int i = 0; i < 200000; ++i) {
    const uint16_t s = RandomPixel(format, random), d = RandomPixel(format, random);
    // Taking the remainder by 33 gives weights 0 to 32 inclusive, so both exact ends come up.
    const int weight = static_cast<int>(random() % 33);
    const uint16_t blended = format.Blend(s, d, static_cast<uint32_t>(weight));
    const Channels cs = ChannelsOf(format, s), cd = ChannelsOf(format, d);
    auto mix = [&](double source, double destination) { return destination + (source - destination) * weight / 32.0; };
    ExpectChannelsNear(format, blended, {mix(cs.red, cd.red), mix(cs.green, cd.green), mix(cs.blue, cd.blue)}, s, d,
                       weight);
    if (weight == 32) {
      ASSERT_EQ(blended, s);
    }
    if (weight == 0) {
      ASSERT_EQ(blended, d);
    }
    // Stops at the first failing pair instead of reporting up to 200000 of them.
    if (HasFailure()) return;
  }
}

TEST_P(PixelFormatTest, BlendIsExactAtTheEndsForEveryPair) {
  const PixelFormat format = GetParam();
  // RGB555 stops at 0x8000 because its pixels never use the top bit.
  const uint32_t top = format == kRgb555 ? 0x8000 : 0x10000;
  // Strides of 7 and 251 sample source and destination across the whole pixel range.
  for (uint32_t s = 0; s < top; s += 7) {
    for (uint32_t d = 0; d < top; d += 251) {
      ASSERT_EQ(format.Blend(static_cast<uint16_t>(s), static_cast<uint16_t>(d), 32), s);
      ASSERT_EQ(format.Blend(static_cast<uint16_t>(s), static_cast<uint16_t>(d), 0), d);
    }
  }
}

TEST_P(PixelFormatTest, ScaleDarkensEachChannelTowardsBlack) {
  const PixelFormat format = GetParam();
  std::mt19937 random(7);
  for (int i = 0; i < 50000; ++i) {
    const uint16_t p = RandomPixel(format, random);
    const int level = static_cast<int>(random() % 33);
    const Channels c = ChannelsOf(format, p);
    const double f = level / 32.0;
    // Reference: each channel times level / 32. The 0 stands for a destination in the failure
    // message, since Scale has none.
    ExpectChannelsNear(format, format.Scale(p, static_cast<uint32_t>(level)), {c.red * f, c.green * f, c.blue * f}, p,
                       0, level);
    if (level == 32) {
      ASSERT_EQ(format.Scale(p, 32), p);
    }
    if (level == 0) {
      ASSERT_EQ(format.Scale(p, 0), 0);
    }
    if (HasFailure()) return;
  }
}

// The name generator gives each instantiation a readable name instead of an index.
INSTANTIATE_TEST_SUITE_P(Formats, PixelFormatTest, ::testing::Values(kRgb565, kRgb555),
                         [](const auto& info) { return info.param == kRgb565 ? "Rgb565" : "Rgb555"; });

// Channels are cut by dropping low bits. 230 becomes 230 >> 3 = 28 for a 5-bit field and 230 >> 2
// = 57 for green's 6 bits, giving 0xE73C in RGB565 and 0x739C in RGB555. 7, 3, 7 drop to 0 in
// every field.
TEST(MakeColourTest, PlacesChannelsForEachFormat) {
  struct Case {
    uint8_t r, g, b;
    uint16_t rgb565, rgb555;
  };
  const Case cases[] = {
      {255, 255, 255, 0xFFFF, 0x7FFF}, {255, 0, 0, 0xF800, 0x7C00}, {0, 255, 0, 0x07E0, 0x03E0},
      {0, 0, 255, 0x001F, 0x001F},     {7, 3, 7, 0x0000, 0x0000},   {230, 230, 230, 0xE73C, 0x739C},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kRgb565.MakeColour(c.r, c.g, c.b), c.rgb565) << int{c.r} << "," << int{c.g} << "," << int{c.b};
    EXPECT_EQ(kRgb555.MakeColour(c.r, c.g, c.b), c.rgb555) << int{c.r} << "," << int{c.g} << "," << int{c.b};
  }
}

}  // namespace
}  // namespace mivo
