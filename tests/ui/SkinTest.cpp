/*
 * Tests how LoadSkin fills a Skin from the PNG files of a skin folder, and how LoadOperatorLogo
 * picks an operator picture by name. The fixture roots the device file system in a temporary
 * folder, so Put writes a picture where the device path \Program Files\Mivo\gfx finds it. Load
 * then reads the pictures through a PictureContext built from the display, the file system and the
 * decoder. Absent or unreadable pictures leave empty surfaces, some sizes are derived from picture
 * widths, and the last tests check the skin kept with the source tree.
 */
#include "ui/Skin.h"

#include <gtest/gtest.h>

#include "support/DecodedPng.h"
#include "support/PictureFiles.h"
#include "support/TempDir.h"
#include "pixels/SurfaceFixtures.h"

namespace mivo {
namespace {

using test::PixelGrid;
using test::PngKind;
using test::Rgba;

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};

class SkinTest : public testing::Test {
 protected:
  // Members are built in declaration order, not in this list's order: temp_ comes before files_,
  // which is rooted in its fs folder, and decoder_ comes before context_, which refers to it.
  SkinTest()
      : files_(temp_ / "fs", quiet_),
        display_(test::MakeDisplay(480, 800)),
        layout_(ComputeLayout(1, 480, 800, false)),
        context_{display_, files_, decoder_} {}

  void Put(const std::string& name, const PixelGrid& grid, PngKind kind = PngKind::kRgb) {
    test::WriteFile(temp_ / "fs/Program Files/Mivo/gfx" / name, test::EncodePng(grid, kind));
  }
  // Only the device's own folder, with no installed folder to fall back on.
  SkinFolder DeviceFolder() { return SkinFolder(files_, u"\\Program Files\\Mivo", std::nullopt); }
  // Each call loads into the same skin_, so a test can load, add a picture and load again.
  void Load(const SkinFolder& folder) { LoadSkin(context_, folder, layout_, MakeProgramFonts(1), skin_, false); }
  // Converts a test colour through the display's pixel format, so expectations match what loading
  // produces.
  uint16_t Colour(Rgba c) const { return display_.MakeColour(c.r, c.g, c.b); }

  test::TempDir temp_;
  // Diagnostics that drop every message.
  platform::Diagnostics quiet_{[](std::string_view) {}};
  platform::DeviceFileSystem files_;
  Display display_;
  Layout layout_;
  platform::PictureDecoder decoder_;
  PictureContext context_;
  Skin skin_;
};

// A 200x100 large cover is fitted to width 480 and keeps its 2:1 shape as 480x240. While
// pmusics.png is absent, the same cover also fills the small cover at 66x33.
TEST_F(SkinTest, MissingSmallCoverFallsBackToAFittedLargeCover) {
  Put("pmusic.png", PixelGrid(200, 100, kRed));
  Load(DeviceFolder());
  EXPECT_EQ(skin_.defaultCover.width(), 480);  // fitted to the large cover
  EXPECT_EQ(skin_.defaultCover.height(), 240);
  EXPECT_EQ(skin_.smallDefaultCover.width(), 66);  // fitted to the small cover, 33 << 1
  EXPECT_EQ(skin_.smallDefaultCover.height(), 33);
  EXPECT_EQ(skin_.smallDefaultCover.pixels()[0], Colour(kRed));

  // Once a small picture exists, it wins over the large cover and is fitted to the same 66 width.
  Put("pmusics.png", PixelGrid(20, 20, kBlue));
  Load(DeviceFolder());
  EXPECT_EQ(skin_.smallDefaultCover.width(), 66);
  EXPECT_EQ(skin_.smallDefaultCover.pixels()[0], Colour(kBlue));
}

TEST_F(SkinTest, MissingPicturesLeaveEmptySurfaces) {
  Put("pplay.png", PixelGrid(8, 8, kRed));
  // A file that does not decode is treated like a missing one.
  test::WriteFile(temp_ / "fs/Program Files/Mivo/gfx/ppause.png", "not a picture");
  Load(DeviceFolder());
  EXPECT_EQ(skin_.play.width(), 8);
  for (const Surface* surface : {&skin_.pause, &skin_.forward, &skin_.topBar, &skin_.defaultCover,
                                 &skin_.smallDefaultCover, &skin_.forwardArrow, &skin_.menuStrip}) {
    EXPECT_FALSE(surface->HasPixels());
  }
  // With no repeat picture there is no frame width either.
  EXPECT_EQ(skin_.repeatFrameWidth, 0);
}

TEST_F(SkinTest, BackButtonIsHeldThreeTimesAndMirroredForForward) {
  // A two-pixel picture, red then blue, makes any mirroring visible.
  PixelGrid back(2, 1, kRed);
  back.at(1, 0) = kBlue;
  Put("pback.png", back);
  Load(DeviceFolder());
  for (const Surface& copy : skin_.backButtons) {
    EXPECT_EQ(test::PixelsOf(copy), (std::vector<uint16_t>{Colour(kRed), Colour(kBlue)}));
  }
  // The forward arrow is the back picture flipped left to right.
  EXPECT_EQ(test::PixelsOf(skin_.forwardArrow), (std::vector<uint16_t>{Colour(kBlue), Colour(kRed)}));
}

TEST_F(SkinTest, StripsBrushesAndFrameWidthsAreDerived) {
  PixelGrid topBar(4, 40, kRed);
  for (int x = 0; x < 4; ++x) topBar.at(x, 39) = kBlue;
  Put("sttopbar.png", topBar);
  // The expected frame widths divide these picture widths evenly: 96 / 24 = 4 repeat frames, 72 /
  // 24 = 3 shuffle frames and 112 / 16 = 7 connection frames.
  Put("prepeat.png", PixelGrid(96, 20), PngKind::kRgba);
  Put("pshuffle.png", PixelGrid(72, 20), PngKind::kRgba);
  Put("conicon.png", PixelGrid(112, 16), PngKind::kRgba);
  Put("pubuttons.png", PixelGrid(120, 84), PngKind::kRgba);
  Load(DeviceFolder());

  EXPECT_EQ(skin_.repeatFrameWidth, 24);
  EXPECT_EQ(skin_.shuffleFrameWidth, 24);
  EXPECT_EQ(skin_.connectionFrameWidth, 16);
  // The song bar takes its height, 84 rows, from pubuttons.png.
  EXPECT_EQ(skin_.songBar.height, 84);
  EXPECT_EQ(skin_.songBar.textX, 64);
  EXPECT_EQ(skin_.menuStrip.width(), 1);
  EXPECT_EQ(skin_.menuStrip.height(), 80);
  // The song bar strip is one column of 84 rows. Its first row has the top bar picture's red and
  // its last row that picture's blue bottom row, although the picture itself has only 40 rows.
  EXPECT_EQ(skin_.songBarStrip.width(), 1);
  EXPECT_EQ(skin_.songBarStrip.height(), 84);
  EXPECT_EQ(skin_.songBarStrip.pixels()[0], Colour(kRed));
  EXPECT_EQ(skin_.songBarStrip.pixels()[83], Colour(kBlue));

  // The brushes are fixed colours and are not read from any picture.
  EXPECT_EQ(skin_.black, MakeBrush(0));
  EXPECT_EQ(skin_.lightGrey, MakeBrush(kRgb565.MakeColour(230, 230, 230)));
  EXPECT_EQ(skin_.blue, MakeBrush(kRgb565.MakeColour(45, 100, 255)));
}

TEST_F(SkinTest, InstalledSkinServesADeviceWithoutOne) {
  test::WriteFile(temp_ / "installed/pplay.png", test::EncodePng(PixelGrid(5, 6, kRed), PngKind::kRgb));
  const SkinFolder installed(files_, u"\\Program Files\\Mivo", temp_ / "installed");
  // With no gfx folder on the device, the installed folder serves as the skin.
  EXPECT_FALSE(installed.OnDevice());
  Load(installed);
  EXPECT_EQ(skin_.play.width(), 5);

  // Once the device has a gfx folder, that one is the skin, even where it lacks a picture.
  Put("ppause.png", PixelGrid(3, 3, kRed));
  // These are the same arguments as before; only the device's new gfx folder changes OnDevice.
  const SkinFolder device(files_, u"\\Program Files\\Mivo", temp_ / "installed");
  EXPECT_TRUE(device.OnDevice());
  Load(device);
  // pplay.png exists only in the installed folder, so it is no longer loaded.
  EXPECT_FALSE(skin_.play.HasPixels());
  EXPECT_EQ(skin_.pause.width(), 3);
}

TEST_F(SkinTest, OperatorLogoIsLoadedByTheOperatorsName) {
  Put("operator/Mivo Mobile.png", PixelGrid(30, 10, kBlue), PngKind::kRgba);
  test::WriteFile(temp_ / "fs/Program Files/Mivo/gfx/operator/Broken.png", "garbage");
  Put("pplay.png", PixelGrid(8, 8, kRed));
  const SkinFolder folder = DeviceFolder();
  // One surface is reused across cases, so a width of 0 after a failed case shows that the earlier
  // logo was dropped.
  Surface logo;
  struct Case {
    std::u16string_view name;
    OperatorLogo result;
    int width;
  };
  // A logo file that exists but does not decode gives kUnreadable, while a name with no file gives
  // kAbsent.
  const Case cases[] = {
      {u"Mivo Mobile", OperatorLogo::kLoaded, 30},
      {u"Other", OperatorLogo::kAbsent, 0},
      {u"Broken", OperatorLogo::kUnreadable, 0},
      {u"", OperatorLogo::kAbsent, 0},
      // A name from the network never reaches outside the logo folder.
      {u"..\\pplay", OperatorLogo::kAbsent, 0},
      {u"../pplay", OperatorLogo::kAbsent, 0},
      {u"..", OperatorLogo::kAbsent, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LoadOperatorLogo(context_, folder, c.name, logo), c.result);
    EXPECT_EQ(logo.width(), c.width);
  }
}

TEST_F(SkinTest, CommittedSkinHasEveryPicture) {
  // MIVO_SOURCE_DIR is the source tree, so this loads the skin kept with the code rather than a
  // temporary one.
  const SkinFolder folder(files_, u"\\Program Files\\Mivo", std::filesystem::path(MIVO_SOURCE_DIR) / "gfx");
  Load(folder);
  for (const Surface* surface :
       {&skin_.topBar, &skin_.play, &skin_.pause, &skin_.forward, &skin_.backward, &skin_.pressed, &skin_.repeat,
        &skin_.shuffle, &skin_.volumeKnob, &skin_.seekKnob, &skin_.playingMarker, &skin_.songShuffleIcon,
        &skin_.albumShuffleIcon, &skin_.backButtons[2], &skin_.forwardArrow, &skin_.barButtons, &skin_.defaultCover,
        &skin_.smallDefaultCover, &skin_.smallPlay, &skin_.smallPause, &skin_.volumeBarOn, &skin_.volumeBarOff,
        &skin_.seekBarOn, &skin_.seekBarOff, &skin_.flowPlay, &skin_.flowPause, &skin_.flowInfo,
        &skin_.panelBackground, &skin_.subButton, &skin_.systemIcons, &skin_.connectionIcons, &skin_.rowArrow,
        &skin_.addIcon, &skin_.deleteIcon, &skin_.addButton, &skin_.smallButton, &skin_.folderIcon,
        &skin_.panelButton, &skin_.menuButton, &skin_.greenButton, &skin_.redButton, &skin_.menuStrip,
        &skin_.songBarStrip}) {
    EXPECT_TRUE(surface->HasPixels());
  }
  // The committed pictures must fit the layout: the default cover as wide as largeCover, the
  // system icons as tall as the top bar, and the operator logo no taller.
  EXPECT_EQ(skin_.defaultCover.width(), layout_.largeCover);
  EXPECT_EQ(skin_.systemIcons.height(), layout_.topBarHeight);
  Surface logo;
  EXPECT_EQ(LoadOperatorLogo(context_, folder, u"Mivo Mobile", logo), OperatorLogo::kLoaded);
  EXPECT_LE(logo.height(), layout_.topBarHeight);
}

// The repeat picture holds one frame per `RepeatAlbum` value: off, all, the album ("A"), one song
// ("1"). The album's letter is the wider mark.
TEST(CommittedSkin, RepeatFramesFollowTheRepeatValues) {
  const test::DecodedPng picture = test::DecodePng(test::ReadFile(std::filesystem::path(MIVO_SOURCE_DIR) / "gfx/prepeat.png"));
  ASSERT_GT(picture.width, 0);
  // Four frames of equal width lie side by side.
  const int frameWidth = picture.width / 4;
  // Width of the near-white mark (every channel above 200) within one frame. With no such pixel,
  // left stays frameWidth and right stays -1, giving -frameWidth (for example -24 for a 96-wide
  // picture), so no mark reads as 0 or less.
  auto markWidth = [&](int frame) {
    int left = frameWidth, right = -1;
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < frameWidth; ++x) {
        const std::vector<uint8_t> pixel = picture.Pixel(frame * frameWidth + x, y);
        if (pixel[0] > 200 && pixel[1] > 200 && pixel[2] > 200) left = std::min(left, x), right = std::max(right, x);
      }
    return right - left + 1;
  };
  EXPECT_LE(markWidth(1), 0) << "all songs: no mark";
  EXPECT_GT(markWidth(2), markWidth(3)) << "frame 2 is the album (A), frame 3 one song (1)";
}

}  // namespace
}  // namespace mivo
