/*
 * Tests loading a song's cover for the Now Playing screen. Each test puts files into the album-art
 * fixture's host folder, calls LoadNowPlayingPicture through one shared setup and checks four
 * things: the returned cover's picture path and tags, the colour decoded into the picture surface,
 * the CurrentAlbum value written under the user's registry key, and which files were written. A
 * test changes setup fields before calling Load.
 */
#include "ui/NowPlayingPicture.h"

#include <gtest/gtest.h>

#include "library/AlbumArtFixture.h"
#include "platform/Registry.h"

namespace mivo {
namespace {

using test::SolidJpeg;
using test::TaggedMp3;
using test::Utf8;

class NowPlayingPictureTest : public test::AlbumArtFixture {
 protected:
  NowPlayingCover Load(std::u16string_view song) { return LoadNowPlayingPicture(setup, song, picture); }
  // Reads the value back through the same registry object, converted to UTF-8 so it can be
  // compared with narrow literals.
  std::string CurrentAlbum() {
    std::u16string value;
    registry.OpenKey(platform::RegistryRoot::CurrentUser, u"Software\\Korvel\\Mivo").ReadString(u"CurrentAlbum", value);
    return Utf8({value})[0];
  }

  // Members are built in declaration order, so registry and defaultCover must stay above setup,
  // which takes the registry by reference and the cover by address.
  platform::Registry registry{temp.path() / "registry", diagnostics};
  // A one-pixel, one-colour default cover lets the no-picture test compare pixels exactly.
  Surface defaultCover = test::MakeSurface(1, 1, {0x2222});
  NowPlayingPictureSetup setup{files, tags, pictures, registry, u"\\Program", false, true, 16, 16, &defaultCover};
  Surface picture;
};

// The blue folder.jpg wins over the red embedded picture when embedded pictures are not asked for,
// and no copy is written to the program folder.
TEST_F(NowPlayingPictureTest, TheFolderPictureIsShownAndPublished) {
  Put("Music/A/folder.jpg", SolidJpeg(test::kBlue));
  Put("Music/A/01.mp3", TaggedMp3("Album", "Artist", SolidJpeg(test::kRed)));
  const NowPlayingCover cover = Load(u"\\Music\\A\\01.mp3");
  EXPECT_EQ(Utf8({cover.picturePath})[0], "\\Music\\A\\folder.jpg");
  EXPECT_GT(test::CentreColour(picture).b, 200);
  EXPECT_EQ(CurrentAlbum(), "\\Music\\A\\folder.jpg");
  EXPECT_EQ(Utf8({cover.tags.album})[0], "Album");
  EXPECT_FALSE(HostExists("Program/mivo.bmp"));
}

// With alwaysLoadEmbedded set, the red embedded picture wins over cover.jpg. It is shown from the
// program folder's mivo.bmp, and its bytes are also saved as folder.jpg beside the song.
TEST_F(NowPlayingPictureTest, EmbeddedPictureIsPreferredWhenAskedAndKeptBesideTheMusic) {
  const std::string embedded = SolidJpeg(test::kRed);
  Put("Music/A/cover.jpg", SolidJpeg(test::kBlue));
  Put("Music/A/01.mp3", TaggedMp3("Album", "Artist", embedded));
  setup.alwaysLoadEmbedded = true;
  const NowPlayingCover cover = Load(u"\\Music\\A\\01.mp3");
  EXPECT_EQ(Utf8({cover.picturePath})[0], "\\Program\\mivo.bmp");
  EXPECT_GT(test::CentreColour(picture).r, 200);
  EXPECT_EQ(Get("Music/A/folder.jpg"), embedded);
  EXPECT_EQ(CurrentAlbum(), "\\Program\\mivo.bmp");
  const auto lines = Utf8(log.Messages());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Album Pic: \\Program\\mivo.bmp"), lines.end());
}

// Empty tags and no picture leave the path empty, show the default cover, clear CurrentAlbum and
// take the title from the file name without its extension.
TEST_F(NowPlayingPictureTest, NoPictureShowsTheDefaultCoverAndTheFileNameAsTitle) {
  Put("Music/A/Track One.mp3", TaggedMp3("", "", ""));
  // A stale mivo.bmp must not be taken for this song's picture.
  Put("Program/mivo.bmp", SolidJpeg(test::kRed));  // the previous song's picture
  const NowPlayingCover cover = Load(u"\\Music\\A\\Track One.mp3");
  EXPECT_TRUE(cover.picturePath.empty());
  EXPECT_EQ(test::PixelsOf(picture), test::PixelsOf(defaultCover));
  EXPECT_EQ(CurrentAlbum(), "");
  EXPECT_EQ(Utf8({cover.tags.title})[0], "Track One");
  EXPECT_FALSE(HostExists("Music/A/folder.jpg"));
}

}  // namespace
}  // namespace mivo
