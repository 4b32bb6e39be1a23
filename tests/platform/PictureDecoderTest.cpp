/*
 * Exercises PictureDecoder on PNG and JPEG files built in memory by the support encoders. It
 * covers reading headers, choosing a JPEG reduced scale, and decoding to a requested size by
 * copying, averaging or interpolating pixels. It also covers CMYK JPEGs, damaged input and a
 * decoder reused across files. Helpers view an encoded string as bytes, fetch one pixel from a
 * decoded buffer, and rewrite a PNG's size with a matching header checksum so a file can claim
 * dimensions it does not hold. Every decode result is expected to be width × height × 4 bytes of
 * RGBA, or empty on failure.
 */
#include "platform/PictureDecoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <span>
#include <string>

#include "support/PictureFiles.h"

namespace mivo::platform {
namespace {

using test::EncodeJpeg;
using test::EncodePng;
using test::PixelGrid;
using test::PngKind;
using test::Rgba;

// Views the string's own storage without copying, so the string must outlive the span; a temporary
// passed straight into Decode or ReadInfo lives until the end of that full expression.
std::span<const uint8_t> Bytes(const std::string& file) {
  return {reinterpret_cast<const uint8_t*>(file.data()), file.size()};
}

Rgba PixelAt(std::span<const uint8_t> rgba, int width, int x, int y) {
  // Rows are packed with no padding at 4 bytes per pixel; for width 8 and pixel (1, 6) the offset
  // is (6 × 8 + 1) × 4 = 196.
  const size_t i = static_cast<size_t>(y * width + x) * 4;
  return Rgba{rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

uint32_t Crc32(std::string_view bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (char byte : bytes) {
    crc ^= static_cast<uint8_t>(byte);
    // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // XORed in only for a set bit, with no branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PutBigEndian(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<char>(value >> (24 - 8 * i));
}

// The PNG with another size in its header (and a header checksum to match).
std::string WithSize(std::string png, uint32_t width, uint32_t height) {
  // In a PNG the 8-byte signature is followed by the IHDR length (4) and type (4), so width starts
  // at byte 16 and height at byte 20, both big-endian.
  PutBigEndian(png, 16, width);
  PutBigEndian(png, 20, height);
  // The IHDR checksum covers the 4 type bytes plus 13 data bytes, 17 bytes from offset 12, and is
  // stored right after them at 12 + 17 = 29.
  PutBigEndian(png, 29, Crc32(std::string_view(png).substr(12, 17)));
  return png;
}

void ExpectNear(Rgba actual, Rgba expected, int tolerance) {
  EXPECT_NEAR(actual.r, expected.r, tolerance);
  EXPECT_NEAR(actual.g, expected.g, tolerance);
  EXPECT_NEAR(actual.b, expected.b, tolerance);
  EXPECT_NEAR(actual.a, expected.a, tolerance);
}

TEST(PictureDecoderTest, HeaderTellsFormatSizeAndTransparency) {
  PictureDecoder decoder;
  PixelGrid grid(7, 3, Rgba{10, 20, 30, 255});

  // A PNG encoded with an alpha channel reports hasAlpha even though every pixel here is opaque,
  // so the flag follows the file's colour type rather than its pixels.
  auto rgba = decoder.ReadInfo(Bytes(EncodePng(grid, PngKind::kRgba)));
  ASSERT_TRUE(rgba);
  EXPECT_EQ(rgba->format, PictureFormat::kPng);
  EXPECT_EQ(rgba->width, 7);
  EXPECT_EQ(rgba->height, 3);
  EXPECT_TRUE(rgba->hasAlpha);

  auto rgb = decoder.ReadInfo(Bytes(EncodePng(grid, PngKind::kRgb)));
  ASSERT_TRUE(rgb);
  EXPECT_FALSE(rgb->hasAlpha);

  auto jpeg = decoder.ReadInfo(Bytes(EncodeJpeg(grid)));
  ASSERT_TRUE(jpeg);
  EXPECT_EQ(jpeg->format, PictureFormat::kJpeg);
  EXPECT_EQ(jpeg->width, 7);
  EXPECT_EQ(jpeg->height, 3);
  EXPECT_FALSE(jpeg->hasAlpha);
}

TEST(PictureDecoderTest, JpegIsDecodedAtTheSmallestScaleThatStaysSharp) {
  struct Case {
    int sourceW, sourceH, width, height, denominator;
  };
  // Each case expects the largest of 1, 2, 4 and 8 whose scaled sides, rounded up, still reach the
  // target: 1000 / 8 = 125 misses 128 but 1000 / 4 = 250 reaches it, and for 1000×200 → 128×100
  // the height stops at 2 because 200 / 4 = 50 is below 100.
  const Case cases[] = {
      {1000, 1000, 128, 128, 4},  // 125 would be too small
      {1000, 1000, 125, 125, 8},  {1000, 1000, 126, 125, 4}, {1001, 1001, 126, 126, 8},  // 1001 / 8 rounds up
      {1000, 1000, 500, 500, 2},  {1000, 1000, 501, 10, 1},  {1000, 1000, 1000, 1000, 1},
      {100, 100, 200, 200, 1},  // enlarging decodes at full size
      {1000, 200, 128, 100, 2},   // the shorter side decides
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PictureDecoder::JpegScaleDenominator(c.sourceW, c.sourceH, c.width, c.height), c.denominator)
        << c.sourceW << "x" << c.sourceH << " -> " << c.width << "x" << c.height;
  }
}

TEST(PictureDecoderTest, NaturalSizeKeepsEveryPixel) {
  PictureDecoder decoder;
  PixelGrid grid(3, 2);
  grid.at(0, 0) = {255, 0, 0, 255};
  grid.at(1, 0) = {0, 255, 0, 7};
  grid.at(2, 0) = {0, 0, 255, 0};
  grid.at(0, 1) = {1, 2, 3, 128};
  // Asking for the file's own size must keep each pixel exact, alpha included, so tolerance is 0
  // even for alpha 7 and 0.
  const auto rgba = decoder.Decode(Bytes(EncodePng(grid, PngKind::kRgba)), 3, 2);
  ASSERT_EQ(rgba.size(), 3u * 2u * 4u);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) ExpectNear(PixelAt(rgba, 3, x, y), grid.at(x, y), 0);
  }
}

TEST(PictureDecoderTest, ShrinkingAveragesAndKeepsLayout) {
  // Left half red, right half blue, with a black-and-white checkerboard in the bottom half.
  PixelGrid grid(64, 64, Rgba{255, 0, 0, 255});
  for (int y = 0; y < 64; ++y) {
    for (int x = 32; x < 64; ++x) grid.at(x, y) = {0, 0, 255, 255};
  }
  for (int y = 32; y < 64; ++y) {
    for (int x = 0; x < 32; ++x) grid.at(x, y) = ((x + y) % 2 == 0) ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 255};
  }
  for (PngKind kind : {PngKind::kRgb, PngKind::kRgba}) {
    PictureDecoder decoder;
    // A 64 → 8 shrink maps each output pixel to an 8×8 block, so (1, 1) lies wholly in red, (6, 6)
    // wholly in blue, and (1, 6) in the checkerboard, where half white and half black average to
    // 127.5, hence 128 within 1.
    const auto rgba = decoder.Decode(Bytes(EncodePng(grid, kind)), 8, 8);
    ASSERT_EQ(rgba.size(), 8u * 8u * 4u);
    ExpectNear(PixelAt(rgba, 8, 1, 1), {255, 0, 0, 255}, 0);
    ExpectNear(PixelAt(rgba, 8, 6, 6), {0, 0, 255, 255}, 0);
    ExpectNear(PixelAt(rgba, 8, 1, 6), {128, 128, 128, 255}, 1);
  }
  PictureDecoder decoder;
  // JPEG is lossy, so the same spots get a tolerance of 12; blue is checked at (6, 1) in the top
  // half, clear of the checkerboard.
  const auto jpeg = decoder.Decode(Bytes(EncodeJpeg(grid)), 8, 8);
  ASSERT_EQ(jpeg.size(), 8u * 8u * 4u);
  ExpectNear(PixelAt(jpeg, 8, 1, 1), {255, 0, 0, 255}, 12);
  ExpectNear(PixelAt(jpeg, 8, 6, 1), {0, 0, 255, 255}, 12);
  ExpectNear(PixelAt(jpeg, 8, 1, 6), {128, 128, 128, 255}, 12);
}

TEST(PictureDecoderTest, TransparentPixelsLendNoColourWhenShrunk) {
  // A fully transparent red beside opaque blue: the average is half-transparent blue, not purple.
  PixelGrid grid(2, 2, Rgba{0, 0, 255, 255});
  grid.at(0, 0) = grid.at(0, 1) = {255, 0, 0, 0};
  PictureDecoder decoder;
  const auto rgba = decoder.Decode(Bytes(EncodePng(grid, PngKind::kRgba)), 1, 1);
  ASSERT_EQ(rgba.size(), 4u);
  // Alpha is the plain average (0 + 0 + 255 + 255) / 4 = 127.5, while colour is weighted by alpha,
  // so the transparent red contributes nothing and blue stays at 255.
  ExpectNear(PixelAt(rgba, 1, 0, 0), {0, 0, 255, 128}, 1);
}

TEST(PictureDecoderTest, EnlargingInterpolatesBetweenNeighbours) {
  PixelGrid grid(2, 1);
  grid.at(0, 0) = {0, 0, 0, 255};
  grid.at(1, 0) = {200, 200, 200, 255};
  PictureDecoder decoder;
  // Widening 2 → 8 must keep the end pixels exact and ramp monotonically between them; the bounds
  // at x = 3 and x = 4 only require the middle to lie clearly between 0 and 200, not a particular
  // filter.
  const auto rgba = decoder.Decode(Bytes(EncodePng(grid, PngKind::kRgb)), 8, 3);
  ASSERT_EQ(rgba.size(), 8u * 3u * 4u);
  EXPECT_EQ(PixelAt(rgba, 8, 0, 1).r, 0);
  EXPECT_EQ(PixelAt(rgba, 8, 7, 1).r, 200);
  for (int x = 1; x < 8; ++x) EXPECT_GE(PixelAt(rgba, 8, x, 1).r, PixelAt(rgba, 8, x - 1, 1).r);
  EXPECT_GT(PixelAt(rgba, 8, 4, 1).r, 50);
  EXPECT_LT(PixelAt(rgba, 8, 3, 1).r, 150);
}

TEST(PictureDecoderTest, ProgressiveJpegDecodesAtReducedScale) {
  PixelGrid grid(200, 100, Rgba{40, 160, 80, 255});
  PictureDecoder decoder;
  // Asking for 30×15 from 200×100 lets the decoder use a reduced scale on a progressive file; a
  // flat colour should survive within 6.
  const auto rgba = decoder.Decode(Bytes(EncodeJpeg(grid, true)), 30, 15);
  ASSERT_EQ(rgba.size(), 30u * 15u * 4u);
  ExpectNear(PixelAt(rgba, 30, 15, 7), {40, 160, 80, 255}, 6);
}

TEST(PictureDecoderTest, CmykJpegShowsItsColours) {
  // Stored inverted: full stored cyan and black with no stored magenta or yellow is red.
  PictureDecoder decoder;
  const auto rgba = decoder.Decode(Bytes(test::EncodeCmykJpeg(16, 16, Rgba{255, 0, 0, 255})), 8, 8);
  ASSERT_EQ(rgba.size(), 8u * 8u * 4u);
  ExpectNear(PixelAt(rgba, 8, 4, 4), {255, 0, 0, 255}, 6);
  // With every stored channel full and the fourth at 64, the inverted storage gives 255 × 64 / 255
  // = 64 in each of red, green and blue, with alpha opaque.
  const auto dark = decoder.Decode(Bytes(test::EncodeCmykJpeg(16, 16, Rgba{255, 255, 255, 64})), 16, 16);
  ASSERT_EQ(dark.size(), 16u * 16u * 4u);
  ExpectNear(PixelAt(dark, 16, 4, 4), {64, 64, 64, 255}, 6);
}

TEST(PictureDecoderTest, DamagedFilesFailWithoutCrashing) {
  PixelGrid grid(40, 30, Rgba{90, 90, 90, 255});
  for (int x = 0; x < 40; ++x) grid.at(x, x % 30) = {255, 255, 0, 128};
  const std::string png = EncodePng(grid, PngKind::kRgba);
  const std::string jpeg = EncodeJpeg(grid);

  std::string flippedPng = png;
  // XOR with 0x55 changes the byte whatever its value; the middle of the file lies in the
  // compressed pixel data, past the header.
  flippedPng[png.size() / 2] = static_cast<char>(flippedPng[png.size() / 2] ^ 0x55);  // inside the image data
  const std::string hugePng = WithSize(png, 65536, 65536);
  PictureDecoder headers;
  // Rewriting the true size must still read back, which shows that hugePng is rejected because of
  // its dimensions and not because of a bad checksum.
  ASSERT_TRUE(headers.ReadInfo(Bytes(WithSize(png, 40, 30))));  // the rewritten header itself is sound
  EXPECT_FALSE(headers.ReadInfo(Bytes(hugePng)));
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"not a picture", "GIF89a not really"},
      {"png signature only", png.substr(0, 8)},
      {"png cut in its data", png.substr(0, png.size() / 2)},
      {"png data damaged", flippedPng},
      {"png claims a huge size", hugePng},
      {"jpeg header only", jpeg.substr(0, 20)},
  };
  for (const auto& c : cases) {
    PictureDecoder decoder;
    // A fresh decoder per case keeps one failure from affecting the next; each damaged input must
    // yield an empty buffer rather than a crash.
    EXPECT_TRUE(decoder.Decode(Bytes(c.bytes), 10, 10).empty()) << c.name;
  }
  // A JPEG cut short still shows what arrived, as picture viewers do; it must not fail hard.
  PictureDecoder decoder;
  const auto truncated = decoder.Decode(Bytes(jpeg.substr(0, jpeg.size() * 3 / 4)), 20, 15);
  // Either outcome is accepted, but a partial buffer is not: anything non-empty must be the full
  // requested size.
  EXPECT_TRUE(truncated.empty() || truncated.size() == 20u * 15u * 4u);
}

TEST(PictureDecoderTest, ReusedDecoderGivesTheSameResult) {
  PixelGrid small(20, 20, Rgba{10, 200, 30, 255});
  PixelGrid large(300, 100, Rgba{200, 10, 30, 255});
  const std::string first = EncodePng(small, PngKind::kRgb);
  const std::string second = EncodeJpeg(large);
  PictureDecoder decoder;
  const auto a = decoder.Decode(Bytes(first), 5, 5);
  // Copied because the decoder is used again before the comparison, so the check does not depend
  // on the first result's storage outliving later calls.
  const std::vector<uint8_t> kept(a.begin(), a.end());
  // A JPEG of a different size and format runs in between, so any state left over from it would
  // show up as a difference in the third result.
  ASSERT_FALSE(decoder.Decode(Bytes(second), 30, 10).empty());
  const auto again = decoder.Decode(Bytes(first), 5, 5);
  EXPECT_TRUE(std::equal(again.begin(), again.end(), kept.begin(), kept.end()));
}

}  // namespace
}  // namespace mivo::platform
