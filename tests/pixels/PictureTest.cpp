/*
 * Tests LoadPicture, which reads a file through a DeviceFileSystem rooted in a temporary
 * directory, decodes it into a Surface in the display's pixel format and sizes it by fit mode. The
 * fixture writes each file under Pictures in that directory and passes the matching device path
 * \Pictures\name. Alpha is kept as coverage only for transparent pictures whose name ends in .png.
 * An absent path captures the display's back buffer instead. Every failed load leaves the surface
 * without pixels.
 */
#include "pixels/Picture.h"

#include <gtest/gtest.h>

#include "platform/Text.h"
#include "support/PictureFiles.h"
#include "support/TempDir.h"
#include "pixels/SurfaceFixtures.h"

namespace mivo {
namespace {

using test::EncodeJpeg;
using test::EncodePng;
using test::PixelGrid;
using test::PngKind;
using test::Rgba;

class PictureTest : public ::testing::Test {
 protected:
  // files_ takes temp_ and quiet_, which are declared before it and so are built first. Moving
  // them below files_ would hand it unbuilt members.
  PictureTest() : files_(temp_.path(), quiet_), display_(test::MakeDisplay(480, 800)) {}

  // Writes the file at device path \Pictures\<name> and loads it.
  bool Load(Surface& surface, const char* name, const std::string& bytes, int fitMode = kFitNatural, int boxW = 0,
            int boxH = 0) {
    test::WriteFile(temp_ / "Pictures" / name, bytes);
    // The context is built on each call, so it uses display_ as a test last assigned it.
    PictureContext context{display_, files_, decoder_};
    return LoadPicture(context, surface, u"\\Pictures\\" + platform::text::FromAscii(name), fitMode, boxW, boxH);
  }

  test::TempDir temp_;
  // A diagnostics sink that drops every message.
  platform::Diagnostics quiet_{[](std::string_view) {}};
  platform::DeviceFileSystem files_;
  Display display_;
  platform::PictureDecoder decoder_;
};

TEST_F(PictureTest, PngAlphaBecomesCoverage) {
  PixelGrid grid(4, 1);
  grid.at(0, 0) = {255, 0, 0, 255};
  grid.at(1, 0) = {0, 255, 0, 7};
  grid.at(2, 0) = {0, 0, 255, 0};
  grid.at(3, 0) = {255, 255, 255, 128};
  Surface surface;
  ASSERT_TRUE(Load(surface, "alpha.png", EncodePng(grid, PngKind::kRgba)));
  ASSERT_TRUE(surface.HasCoverage());
  // Alpha maps onto 0..32 with rounding. For example, 7 × 32 / 255 ≈ 0.88 gives 1, and 128 gives
  // 16.
  EXPECT_EQ(test::CoverageOf(surface), (std::vector<uint8_t>{32, 1, 0, 16}));
  // Colour channels convert to RGB565 whatever their alpha, including fully transparent pixels.
  EXPECT_EQ(test::PixelsOf(surface), (std::vector<uint16_t>{0xF800, 0x07E0, 0x001F, 0xFFFF}));
}

TEST_F(PictureTest, CoverageOnlyForTransparentPicturesNamedPng) {
  PixelGrid grid(2, 2, Rgba{8, 16, 24, 100});
  // Coverage needs both an alpha channel and a name ending in ".png". A bare "png" without the dot
  // does not count.
  const struct {
    const char* name;
    PngKind kind;
    bool coverage;
  } cases[] = {
      {"a.png", PngKind::kRgba, true},
      {"b.PNG", PngKind::kRgba, true},   // the name is compared without regard to case
      {"c.png", PngKind::kRgb, false},   // nothing transparent
      {"d.jpg", PngKind::kRgba, false},  // a transparent picture not named .png
      {"png", PngKind::kRgba, false},
  };
  for (const auto& c : cases) {
    Surface surface;
    ASSERT_TRUE(Load(surface, c.name, EncodePng(grid, c.kind))) << c.name;
    EXPECT_EQ(surface.HasCoverage(), c.coverage) << c.name;
    // Every case gives the same colour, whether or not coverage was kept.
    EXPECT_EQ(surface.pixels()[0], kRgb565.MakeColour(8, 16, 24)) << c.name;
  }
}

TEST_F(PictureTest, PixelsTakeTheDisplaysFormat) {
  // display_ is replaced with an RGB555 display before Load, and the next context picks it up.
  display_ = test::MakeDisplay(480, 800, kRgb555);
  PixelGrid grid(1, 1, Rgba{255, 128, 8, 255});
  Surface surface;
  ASSERT_TRUE(Load(surface, "one.png", EncodePng(grid, PngKind::kRgb)));
  EXPECT_EQ(surface.pixels()[0], kRgb555.MakeColour(255, 128, 8));
}

TEST_F(PictureTest, FitModesChooseTheSize) {
  // Natural keeps the decoded size. Thumbnail never enlarges, and for a square box it shrinks
  // until the shorter side meets the box. Fit inside scales to fit within the box, may enlarge,
  // and rounds halves up, so 200×101 in 100×100 gives 100×51. A 0×0 box stands for the 480×800
  // screen.
  const struct {
    const char* name;
    int pictureW, pictureH, fitMode, boxW, boxH, width, height;
  } cases[] = {
      {"natural", 90, 300, kFitNatural, 100, 100, 90, 300},
      {"thumbnail of a picture narrower than the box", 90, 300, kFitThumbnail, 100, 100, 90, 300},
      {"thumbnail in a square box, wide picture", 300, 200, kFitThumbnail, 100, 100, 150, 100},
      {"thumbnail in a square box, tall picture", 200, 300, kFitThumbnail, 100, 100, 100, 150},
      {"thumbnail in a wide box", 400, 300, kFitThumbnail, 100, 50, 133, 100},
      {"thumbnail in a tall box", 400, 300, kFitThumbnail, 50, 100, 100, 75},
      {"fit inside", 200, 101, kFitInside, 100, 100, 100, 51},
      {"fit inside enlarges", 20, 10, kFitInside, 100, 100, 100, 50},
      {"fit inside the screen", 200, 100, kFitInside, 0, 0, 480, 240},
  };
  for (const auto& c : cases) {
    Surface surface;
    ASSERT_TRUE(Load(surface, "p.jpg", EncodeJpeg(PixelGrid(c.pictureW, c.pictureH, Rgba{200, 100, 50, 255})),
                     c.fitMode, c.boxW, c.boxH))
        << c.name;
    EXPECT_EQ(surface.width(), c.width) << c.name;
    EXPECT_EQ(surface.height(), c.height) << c.name;
    // A JPEG carries no alpha, so no case keeps coverage.
    EXPECT_FALSE(surface.HasCoverage()) << c.name;
  }
}

TEST_F(PictureTest, ScreenBoxTurnsWithTheDisplay) {
  display_ = test::MakeDisplay(480, 800, kRgb565, kRotation90);
  Surface surface;
  // The 0×0 box means the logical screen, which is 800×480 when rotated by 90. So 200×100 fits
  // inside as 800×400.
  ASSERT_TRUE(Load(surface, "wide.png", EncodePng(PixelGrid(200, 100), PngKind::kRgb), kFitInside, 0, 0));
  EXPECT_EQ(surface.width(), 800);
  EXPECT_EQ(surface.height(), 400);
}

TEST_F(PictureTest, ThumbnailOfAJpegShowsThePicture) {
  // Top half red, bottom half blue: shrunk to a thumbnail the halves stay where they were.
  PixelGrid grid(400, 400, Rgba{255, 0, 0, 255});
  for (int y = 200; y < 400; ++y) {
    for (int x = 0; x < 400; ++x) grid.at(x, y) = {0, 0, 255, 255};
  }
  Surface surface;
  ASSERT_TRUE(Load(surface, "cover.jpg", EncodeJpeg(grid), kFitThumbnail, 64, 64));
  ASSERT_EQ(surface.width(), 64);
  ASSERT_EQ(surface.height(), 64);
  // Rows 10 and 54 sit well inside each half, away from the boundary at row 32, and the bounds
  // allow for JPEG loss.
  const uint16_t top = surface.Row(10)[32];
  const uint16_t bottom = surface.Row(54)[32];
  EXPECT_GE(kRgb565.Red(top), 29u);
  EXPECT_LE(kRgb565.Blue(top), 2u);
  EXPECT_GE(kRgb565.Blue(bottom), 29u);
  EXPECT_LE(kRgb565.Red(bottom), 2u);
}

TEST_F(PictureTest, FailedLoadsLeaveNothingToDraw) {
  const std::string png = EncodePng(PixelGrid(30, 30, Rgba{1, 2, 3, 255}), PngKind::kRgb);
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty.png", ""},
      {"text.png", "this is not a picture"},
      {"cut.png", png.substr(0, png.size() - 30)},
  };
  for (const auto& c : cases) {
    Surface surface;
    // An empty file, text, and a truncated PNG all fail, and none leaves pixels behind.
    EXPECT_FALSE(Load(surface, c.name, c.bytes, kFitInside, 10, 10)) << c.name;
    EXPECT_FALSE(surface.HasPixels()) << c.name;
  }
  Surface surface;
  PictureContext context{display_, files_, decoder_};
  // A path to a file that does not exist fails.
  EXPECT_FALSE(LoadPicture(context, surface, u"\\Pictures\\missing.png", kFitNatural, 0, 0));
}

TEST_F(PictureTest, NoPathCapturesTheScreen) {
  // With no path, the surface copies the back buffer at its physical size, so index 5 carries the
  // marked value across.
  display_.backBuffer()[5] = 0x1234;
  Surface surface;
  PictureContext context{display_, files_, decoder_};
  ASSERT_TRUE(LoadPicture(context, surface, std::nullopt, kFitNatural, 0, 0));
  EXPECT_EQ(surface.width(), 480);
  EXPECT_EQ(surface.height(), 800);
  EXPECT_EQ(surface.pixels()[5], 0x1234);
}

}  // namespace
}  // namespace mivo
