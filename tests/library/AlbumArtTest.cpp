/*
 * Tests finding, caching and saving album art on a fixture device file system. FindAlbumArt picks
 * a cover file by a fixed order of names. CacheAlbumArt and CacheAlbumArtNow fill an Album from
 * stored texts, tags, folder pictures and embedded pictures, and SaveFolderPicture writes an
 * extracted picture as folder.jpg. The worker variant leaves records that are already filled alone
 * and marks the ones it fills kArtCachedByWorker; the main-thread variant uses its own temporary
 * file and marks kArtCachedNow. record0 supplies the default cover thumbnail and scale that the
 * cases without a usable picture fall back to.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "library/AlbumArt.h"
#include "library/AlbumArtFixture.h"

namespace mivo {
namespace {

using test::AlbumArtFixture;
using test::CentreColour;
using test::kBlue;
using test::kRed;
using test::SolidJpeg;
using test::TaggedMp3;
using test::UntaggedMp3;
using test::Utf8;

class FindAlbumArtTest : public AlbumArtFixture {};

// Together the cases give the order folder.jpg, cover.jpg, folder.jpeg, then AlbumArt_{...}_Large
// and AlbumArt_{...}_Small; names without braces and front.jpg are never found.
TEST_F(FindAlbumArtTest, TakesTheFirstNameOfItsOrderInAnyCase) {
  struct Case {
    std::vector<std::string> present;
    std::string expected;  // empty: nothing found
  } cases[] = {
      {{"cover.jpg", "folder.jpg"}, "folder.jpg"},
      {{"folder.jpeg", "cover.jpg"}, "cover.jpg"},
      {{"folder.jpeg", "AlbumArt_{1}_Large.jpg"}, "folder.jpeg"},
      {{"AlbumArt_{1}_Small.jpg", "AlbumArt_{1}_Large.jpg"}, "AlbumArt_{1}_Large.jpg"},
      {{"AlbumArt_{6B29FC40-CA47-1067-B31D-00DD010662DA}_Small.jpg"},
       "AlbumArt_{6B29FC40-CA47-1067-B31D-00DD010662DA}_Small.jpg"},
      {{"albumart_{1}_small.JPG"}, "albumart_{1}_small.JPG"},
      {{"Folder.JPG"}, "folder.jpg"},  // found through the case-blind lookup, under the name asked for
      {{"front.jpg", "AlbumArt_small.jpg"}, ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case gets its own folder, so files from earlier cases cannot be found.
    const std::string folder = "Music/A" + std::to_string(n++);
    AddFolder(folder);
    for (const std::string& name : c.present) Put(folder + "/" + name, "x");
    std::u16string picture;
    // The device path gets a leading backslash and backslashes between parts: "Music/A0" becomes
    // "\Music\A0".
    std::u16string folderPath = u"\\" + platform::text::FromUtf8(folder);
    std::replace(folderPath.begin(), folderPath.end(), u'/', u'\\');
    // When nothing is found, `picture` becomes the fallback path given last; otherwise it is the
    // folder path, a backslash and the name.
    const bool found = FindAlbumArt(files, folderPath, picture, u"\\Program\\mivoaf.bmp");
    SCOPED_TRACE(folder);
    EXPECT_EQ(found, !c.expected.empty());
    EXPECT_EQ(Utf8({picture})[0], c.expected.empty() ? "\\Program\\mivoaf.bmp"
                                                      : Utf8({folderPath})[0] + "\\" + c.expected);
  }
}

TEST_F(FindAlbumArtTest, AFolderNamedLikeACoverIsNoPictureAndTheRootHasNoDoubleBackslash) {
  // A directory named folder.jpg at the root is skipped, and the root's empty folder path gives
  // "\cover.jpg" rather than two backslashes.
  AddFolder("folder.jpg");
  Put("cover.jpg", "x");
  std::u16string picture;
  EXPECT_TRUE(FindAlbumArt(files, u"", picture, u"\\t.bmp"));
  EXPECT_EQ(picture, u"\\cover.jpg");
}

class CacheAlbumArtTest : public AlbumArtFixture {
 protected:
  // Only the folder path is set, so every other field starts as a default-constructed Album has
  // it.
  Album AlbumOf(std::u16string folder) {
    Album album;
    album.folderPath = std::move(folder);
    return album;
  }
};

TEST_F(CacheAlbumArtTest, EmbeddedPictureBecomesFolderJpgOnceAndIsUsedFromThenOn) {
  const std::string embedded = SolidJpeg(kRed);
  Put("Music/Band/Live/01.mp3", TaggedMp3("Live Album", "The Band", embedded));
  auto context = Context(kAlbumArtWorkerPictureFile);
  Album album = AlbumOf(u"\\Music\\Band\\Live");
  CacheAlbumArt(context, album, record0);

  EXPECT_EQ(album.artCached, kArtCachedByWorker);
  EXPECT_EQ(Utf8({album.title, album.artist}), (std::vector<std::string>{"Live Album", "The Band"}));
  // The embedded red picture is saved byte for byte, and the temporary .folder.jpg.new is gone
  // afterwards.
  EXPECT_EQ(Get("Music/Band/Live/folder.jpg"), embedded);
  EXPECT_FALSE(HostExists("Music/Band/Live/.folder.jpg.new"));
  // CentreColour expands RGB565's five red bits by shifting them left 3, so full red 31 gives 248,
  // above 200.
  EXPECT_GT(CentreColour(album.thumbnail).r, 200);
  EXPECT_EQ(StoredTexts("Music/Band/Live"), std::make_pair(std::string("Live Album"), std::string("The Band")));

  // Next time the saved picture is found; a different embedded picture changes nothing on disk.
  Put("Music/Band/Live/01.mp3", TaggedMp3("Live Album", "The Band", SolidJpeg(kBlue)));
  Album again = AlbumOf(u"\\Music\\Band\\Live");
  CacheAlbumArt(context, again, record0);
  EXPECT_EQ(Get("Music/Band/Live/folder.jpg"), embedded);
  EXPECT_GT(CentreColour(again.thumbnail).r, 200);
}

// The front covers inside FLAC, Ogg Vorbis and Opus files (a PICTURE block and base64 comments,
// the Vorbis one spread over several pages) become "folder.jpg" as an APIC frame does.
TEST_F(CacheAlbumArtTest, FlacAndOggFrontCoversBecomeFolderJpg) {
  const std::string cover = test::ReadFile(test::FixturePath("cover.jpg"));  // red
  struct Case {
    const char* fixture;
    const char* folder;  // below "Music"
    const char16_t* devicePath;
    const char* album;
    const char* artist;
  };
  // Each format gets its own folder, and the context is made afresh for each.
  for (const Case& c : {Case{"tagged.flac", "F", u"\\Music\\F", "FLAC Album", "FLAC Artist"},
                        Case{"tagged.ogg", "V", u"\\Music\\V", "Vorbis Album", "Vorbis Artist"},
                        Case{"tagged.opus", "O", u"\\Music\\O", "Opus Album", "Opus Artist"}}) {
    SCOPED_TRACE(c.fixture);
    const std::string folder = std::string("Music/") + c.folder;
    Put(folder + "/01 " + c.fixture, test::ReadFile(test::FixturePath(c.fixture)));
    auto context = Context(kAlbumArtWorkerPictureFile);
    Album album = AlbumOf(c.devicePath);
    CacheAlbumArt(context, album, record0);
    EXPECT_EQ(Utf8({album.title, album.artist}), (std::vector<std::string>{c.album, c.artist}));
    EXPECT_EQ(Get(folder + "/folder.jpg"), cover);
    EXPECT_GT(CentreColour(album.thumbnail).r, 200);
  }
}

TEST_F(CacheAlbumArtTest, FolderJpgWinsOverCoverJpg) {
  Put("Music/A/folder.jpg", SolidJpeg(kBlue));
  Put("Music/A/cover.jpg", SolidJpeg(kRed));
  Put("Music/A/01.mp3", TaggedMp3("A", "B", SolidJpeg(kRed)));
  auto context = Context(kAlbumArtWorkerPictureFile);
  Album album = AlbumOf(u"\\Music\\A");
  CacheAlbumArt(context, album, record0);
  // Blue wins over both the red cover.jpg and the red embedded picture, and red must be exactly 0
  // at the centre.
  EXPECT_GT(CentreColour(album.thumbnail).b, 200);
  EXPECT_EQ(CentreColour(album.thumbnail).r, 0);
}

TEST_F(CacheAlbumArtTest, UntaggedFirstSongGivesTheFolderNameAndNoArtist) {
  Put("Music/Some Folder/01.mp3", UntaggedMp3());
  auto context = Context(kAlbumArtWorkerPictureFile);
  Album album = AlbumOf(u"\\Music\\Some Folder");
  CacheAlbumArt(context, album, record0);
  // With no tags the title is the folder's last path part and the artist empty, stored in
  // mivo1.tag as well; no picture is written.
  EXPECT_EQ(StoredTexts("Music/Some Folder"), std::make_pair(std::string("Some Folder"), std::string()));
  EXPECT_EQ(Utf8({album.title})[0], "Some Folder");
  EXPECT_FALSE(HostExists("Music/Some Folder/folder.jpg"));
  // No picture anywhere: the default cover, and the record counts as done.
  EXPECT_EQ(test::PixelsOf(album.thumbnail), test::PixelsOf(record0.thumbnail));
  EXPECT_EQ(album.artCached, kArtCachedByWorker);
}

TEST_F(CacheAlbumArtTest, UndecodablePictureGivesTheDefaultCoverAndStaysCached) {
  Put("Music/A/folder.jpg", "not a picture at all");
  Put("Music/A/01.mp3", TaggedMp3("A", "B", ""));
  auto context = Context(kAlbumArtWorkerPictureFile);
  // With textures on, the fallback also copies record0's scale, as checked below.
  context.textures = true;
  Album album = AlbumOf(u"\\Music\\A");
  CacheAlbumArt(context, album, record0);
  // The record still counts as done, so an undecodable picture is not tried again, and the bad
  // folder.jpg is left as it was.
  EXPECT_EQ(album.artCached, kArtCachedByWorker);
  EXPECT_EQ(test::PixelsOf(album.thumbnail), test::PixelsOf(record0.thumbnail));
  EXPECT_EQ(album.scaleX, record0.scaleX);
  EXPECT_EQ(Get("Music/A/folder.jpg"), "not a picture at all");
}

TEST_F(CacheAlbumArtTest, StoredTextsWinOverTheTagsAndAStaleExtractionIsNotShown) {
  Put("Music/A/01.mp3", TaggedMp3("Tag Album", "Tag Artist", SolidJpeg(kRed)));
  Put("Music/A/mivo1.tag", EncodeAlbumTexts(u"Stored", u"Someone"));
  // A blue picture left in the program folder must not be taken as this album's art.
  Put("Program/mivoafbg.bmp", SolidJpeg(kBlue));  // left over from another album
  auto context = Context(kAlbumArtWorkerPictureFile);
  Album album = AlbumOf(u"\\Music\\A");
  CacheAlbumArt(context, album, record0);
  EXPECT_EQ(Utf8({album.title, album.artist}), (std::vector<std::string>{"Stored", "Someone"}));
  EXPECT_EQ(test::PixelsOf(album.thumbnail), test::PixelsOf(record0.thumbnail));
  // With stored texts present, the embedded red picture is not extracted to folder.jpg, and the
  // thumbnail is the default.
  EXPECT_FALSE(HostExists("Music/A/folder.jpg"));
}

TEST_F(CacheAlbumArtTest, WorkerLeavesARecordTheMainThreadFilled) {
  Put("Music/A/01.mp3", TaggedMp3("A", "B", SolidJpeg(kRed)));
  auto context = Context(kAlbumArtWorkerPictureFile);
  Album album = AlbumOf(u"\\Music\\A");
  album.title = u"filled";
  album.artCached = kArtCachedNow;
  // A record already marked kArtCachedNow is left untouched by the worker: title, mark and the
  // empty thumbnail stay.
  CacheAlbumArt(context, album, record0);
  EXPECT_EQ(album.title, u"filled");
  EXPECT_EQ(album.artCached, kArtCachedNow);
  EXPECT_FALSE(album.thumbnail.HasPixels());
}

TEST_F(CacheAlbumArtTest, MainThreadFillsAtOnceWithItsOwnFileAndLogsThePicture) {
  // A 32 by 16 picture: the square 8 by 8 texture keeps the shape through scaleX 1 and scaleY
  // 16/32 = 0.5.
  Put("Music/A/01.mp3", TaggedMp3("A", "B", SolidJpeg(kRed, 32, 16)));
  auto context = Context(kAlbumFlowPictureFile);
  context.textures = true;
  Album album = AlbumOf(u"\\Music\\A");
  CacheAlbumArtNow(context, album, record0);
  EXPECT_EQ(album.artCached, kArtCachedNow);
  // A texture is square; the scales keep the picture's shape.
  EXPECT_EQ(album.thumbnail.width(), kCover);
  EXPECT_EQ(album.thumbnail.height(), kCover);
  EXPECT_FLOAT_EQ(album.scaleX, 1.0f);
  EXPECT_FLOAT_EQ(album.scaleY, 0.5f);
  // The main-thread variant writes the picture to its own file in the program folder and logs both
  // that file and the song whose tags it read.
  EXPECT_TRUE(HostExists("Program/mivoaf.bmp"));
  const auto lines = Utf8(log.Messages());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "AF Pic: \\Program\\mivoaf.bmp"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "GetAFInfo: \\Music\\A\\01.mp3"), lines.end());
}

TEST(SaveFolderPicture, NeverReplacesAnExistingFolderPictureInAnyCase) {
  test::TempDir temp;
  platform::Diagnostics diagnostics;
  platform::DeviceFileSystem files{temp.path(), diagnostics};
  // The existing Folder.JPG is found case-blind, so nothing is saved and no lowercase folder.jpg
  // appears beside it.
  test::WriteFile(temp / "A/Folder.JPG", "old");
  test::WriteFile(temp / "t.bmp", "new");
  EXPECT_FALSE(SaveFolderPicture(files, u"\\t.bmp", u"\\A"));
  EXPECT_EQ(test::ReadFile(temp / "A/Folder.JPG"), "old");
  EXPECT_FALSE(std::filesystem::exists(temp / "A/folder.jpg"));

  // Folder B exists only through its song; the extracted bytes are saved as folder.jpg.
  test::WriteFile(temp / "B/01.mp3", "");
  EXPECT_TRUE(SaveFolderPicture(files, u"\\t.bmp", u"\\B"));
  EXPECT_EQ(test::ReadFile(temp / "B/folder.jpg"), "new");
  // A missing or empty extraction saves nothing.
  test::WriteFile(temp / "empty.bmp", "");
  EXPECT_FALSE(SaveFolderPicture(files, u"\\empty.bmp", u"\\A"));
  EXPECT_FALSE(SaveFolderPicture(files, u"\\none.bmp", u"\\A"));
}

}  // namespace
}  // namespace mivo
