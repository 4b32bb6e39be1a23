// PNG shots and the in-memory screen.
#include <gtest/gtest.h>
#include <spng.h>

#include <memory>
#include <vector>

#include "platform/MemoryOutput.h"
#include "platform/PngWriter.h"
#include "support/TempDir.h"

namespace mivo::platform {
namespace {

struct DecodedPng {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
};

DecodedPng Decode(const std::vector<uint8_t>& png) {
  std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> context(spng_ctx_new(0), spng_ctx_free);
  spng_set_png_buffer(context.get(), png.data(), png.size());
  spng_ihdr header{};
  DecodedPng decoded;
  if (spng_get_ihdr(context.get(), &header) != 0) return decoded;
  size_t size = 0;
  spng_decoded_image_size(context.get(), SPNG_FMT_RGB8, &size);
  decoded.rgb.resize(size);
  if (spng_decode_image(context.get(), decoded.rgb.data(), size, SPNG_FMT_RGB8, 0) != 0) return decoded;
  decoded.width = static_cast<int>(header.width);
  decoded.height = static_cast<int>(header.height);
  return decoded;
}

TEST(PngWriterTest, WidensBothLayoutsSoFullChannelsStayFull) {
  struct Case {
    uint16_t pixel;
    FramePixelLayout layout;
    Rgb8 expected;
  };
  const Case cases[] = {
      {0xFFFF, FramePixelLayout::kRgb565, {255, 255, 255}}, {0x0000, FramePixelLayout::kRgb565, {0, 0, 0}},
      {0xF800, FramePixelLayout::kRgb565, {255, 0, 0}},     {0x07E0, FramePixelLayout::kRgb565, {0, 255, 0}},
      {0x0020, FramePixelLayout::kRgb565, {0, 4, 0}},       {0x7FFF, FramePixelLayout::kRgb555, {255, 255, 255}},
      {0x7C00, FramePixelLayout::kRgb555, {255, 0, 0}},     {0x03E0, FramePixelLayout::kRgb555, {0, 255, 0}},
      {0x0010, FramePixelLayout::kRgb555, {0, 0, 132}},
  };
  for (const Case& c : cases) EXPECT_EQ(WidenPixel(c.pixel, c.layout), c.expected) << std::hex << c.pixel;
}

TEST(PngWriterTest, EncodedFrameDecodesToTheSamePixels) {
  const std::vector<uint16_t> pixels = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0000, 0x8410};
  const DecodedPng png = Decode(EncodePng(3, 2, pixels, FramePixelLayout::kRgb565));
  ASSERT_EQ(png.width, 3);
  ASSERT_EQ(png.height, 2);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const Rgb8 expected = WidenPixel(pixels[i], FramePixelLayout::kRgb565);
    EXPECT_EQ((Rgb8{png.rgb[i * 3], png.rgb[i * 3 + 1], png.rgb[i * 3 + 2]}), expected) << i;
  }
}

TEST(PngWriterTest, RefusesPixelsThatDoNotMatchTheSize) {
  const std::vector<uint16_t> pixels(5);
  EXPECT_TRUE(EncodePng(3, 2, pixels, FramePixelLayout::kRgb565).empty());
  EXPECT_TRUE(EncodePng(0, 0, {}, FramePixelLayout::kRgb565).empty());
  test::TempDir temp;
  EXPECT_FALSE(WritePng(temp / "shot.png", 3, 2, pixels, FramePixelLayout::kRgb565));
  EXPECT_FALSE(std::filesystem::exists(temp / "shot.png"));
}

TEST(MemoryOutputTest, KeepsTheLastFrameAndSavesIt) {
  MemoryOutput screen({2, 2, FramePixelLayout::kRgb555});
  test::TempDir temp;
  EXPECT_FALSE(screen.SaveLastFrame(temp / "none.png"));

  const std::vector<uint16_t> first = {1, 2, 3, 4};
  const std::vector<uint16_t> second = {0x7C00, 0x03E0, 0x001F, 0x7FFF};
  ASSERT_TRUE(screen.Present(first));
  ASSERT_TRUE(screen.Present(second));
  EXPECT_FALSE(screen.Present(std::vector<uint16_t>(3)));  // wrong size: not a frame of this screen
  EXPECT_EQ(screen.FramesPresented(), 2u);
  EXPECT_EQ(std::vector<uint16_t>(screen.LastFrame().begin(), screen.LastFrame().end()), second);

  ASSERT_TRUE(screen.SaveLastFrame(temp / "shot.png"));
  const std::string bytes = test::ReadFile(temp / "shot.png");
  const DecodedPng png = Decode(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  ASSERT_EQ(png.width, 2);
  EXPECT_EQ((std::vector<uint8_t>(png.rgb.begin(), png.rgb.begin() + 3)), (std::vector<uint8_t>{255, 0, 0}));
}

TEST(MemoryOutputTest, ResizeTakesFramesOfTheNewSizeOnly) {
  MemoryOutput screen({2, 3, FramePixelLayout::kRgb565});
  ASSERT_TRUE(screen.Present(std::vector<uint16_t>(6, 7)));
  ASSERT_TRUE(screen.Resize(3, 2));
  EXPECT_TRUE(screen.LastFrame().empty());
  EXPECT_EQ(screen.Geometry(), (FrameGeometry{3, 2, FramePixelLayout::kRgb565}));
  EXPECT_TRUE(screen.Present(std::vector<uint16_t>(6, 7)));
  EXPECT_FALSE(screen.Resize(0, 2));
}

}  // namespace
}  // namespace mivo::platform
