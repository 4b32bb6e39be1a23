// PNG shots and the in-memory screen.
#include <gtest/gtest.h>

#include <vector>

#include "platform/MemoryOutput.h"
#include "platform/PngWriter.h"
#include "support/DecodedPng.h"
#include "support/TempDir.h"

namespace mivo::platform {
namespace {

using test::DecodedPng;

// Each expected value widens a 5- or 6-bit channel to 8 bits so that a full channel reaches 255.
// For example, 0x0010 in RGB555 is blue 16, and 16 × 8 = 128 plus its top three bits (4) gives
// 132. Likewise, 0x0020 in RGB565 is green 1, which gives 4.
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

// Six pixels fill a 3 × 2 image row by row, so pixel i sits at column i % 3 and row i / 3. Each
// decoded pixel must equal WidenPixel's result for it.
TEST(PngWriterTest, EncodedFrameDecodesToTheSamePixels) {
  const std::vector<uint16_t> pixels = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0000, 0x8410};
  const std::vector<uint8_t> file = EncodePng(3, 2, pixels, FramePixelLayout::kRgb565);
  const DecodedPng png = test::DecodePng({reinterpret_cast<const char*>(file.data()), file.size()});
  ASSERT_EQ(png.width, 3);
  ASSERT_EQ(png.height, 2);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const Rgb8 expected = WidenPixel(pixels[i], FramePixelLayout::kRgb565);
    const std::vector<uint8_t> got = png.Pixel(static_cast<int>(i % 3), static_cast<int>(i / 3));
    EXPECT_EQ((Rgb8{got[0], got[1], got[2]}), expected) << i;
  }
}

// Five pixels cannot fill a 3 × 2 image, and a 0 × 0 image has no pixels. Both encode to nothing,
// and WritePng then creates no file at all.
TEST(PngWriterTest, RefusesPixelsThatDoNotMatchTheSize) {
  const std::vector<uint16_t> pixels(5);
  EXPECT_TRUE(EncodePng(3, 2, pixels, FramePixelLayout::kRgb565).empty());
  EXPECT_TRUE(EncodePng(0, 0, {}, FramePixelLayout::kRgb565).empty());
  test::TempDir temp;
  EXPECT_FALSE(WritePng(temp / "shot.png", 3, 2, pixels, FramePixelLayout::kRgb565));
  EXPECT_FALSE(std::filesystem::exists(temp / "shot.png"));
}

// Before any frame arrives, SaveLastFrame has nothing to save and fails.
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
  // After the rejected frame the count stays at 2, and the last frame is still the second one.
  EXPECT_EQ(std::vector<uint16_t>(screen.LastFrame().begin(), screen.LastFrame().end()), second);

  ASSERT_TRUE(screen.SaveLastFrame(temp / "shot.png"));
  const DecodedPng png = test::DecodePng(test::ReadFile(temp / "shot.png"));
  ASSERT_EQ(png.width, 2);
  // The second frame's first pixel, 0x7C00, is full red in RGB555, so the saved PNG begins with
  // 255, 0, 0.
  EXPECT_EQ(png.Pixel(0, 0), (std::vector<uint8_t>{255, 0, 0}));
}

// Resizing drops the last frame. A 3 × 2 screen takes six pixels, the same count as 2 × 3, and a
// zero width is refused.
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
