// The album folders' cache files: texts, song rows and thumbnails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LibraryFixture.h"
#include "library/AlbumCache.h"
#include "library/CacheRecords.h"

namespace mivo {
namespace {

class AlbumCacheTest : public test::LibraryFixture {
 protected:
  AlbumCacheTest() {
    album.folderPath = u"\\M\\A";
    AddFolder("M/A");
  }
  std::string Folder(const char* name) const { return test::ReadFile(temp.path() / "fs/M/A" / name); }
  void CopyFixture(const char* fixture, const char* name) {
    std::filesystem::copy_file(std::filesystem::path(MIVO_SOURCE_DIR) / "tests/fixtures/tags" / fixture,
                               temp.path() / "fs/M/A" / name);
  }
  std::vector<AlbumSongRow> Load(AlbumSongsUse use) { return LoadAlbumSongs(album, use, files, tags); }

  Album album;
  TagReader tags{files};
};

TEST_F(AlbumCacheTest, TextsRoundTripCutTo126Characters) {
  album.title = std::u16string(200, u't');
  album.artist = u"Band";
  ASSERT_TRUE(WriteAlbumTexts(album, files));
  EXPECT_EQ(Folder("mivo1.tag").size(), 1 + 254 + 1 + 10u);
  Album read;
  read.folderPath = u"\\M\\A";
  ASSERT_TRUE(ReadAlbumTexts(read, files));
  EXPECT_EQ(read.title, std::u16string(126, u't'));
  EXPECT_EQ(read.artist, u"Band");
}

TEST_F(AlbumCacheTest, CutTextsFileIsNotTaken) {
  const std::string whole = EncodeAlbumTexts(u"Title", u"Artist");
  test::WriteFile(temp.path() / "fs/M/A/mivo1.tag", whole.substr(0, whole.size() - 1));
  album.title = u"kept";
  EXPECT_FALSE(ReadAlbumTexts(album, files));
  EXPECT_EQ(album.title, u"kept");
  Album rootAlbum;  // an album at the device root keeps its files at the root
  rootAlbum.title = u"Root";
  ASSERT_TRUE(WriteAlbumTexts(rootAlbum, files));
  EXPECT_TRUE(HostExists("mivo1.tag"));
}

TEST_F(AlbumCacheTest, SongsAreReadFromTheTagsOnceThenFromTheFile) {
  CopyFixture("id3v1.mp3", "b.mp3");
  AddFile("M/A/a.MP3");
  AddFile("M/A/notes.txt");
  const std::vector<AlbumSongRow> computed = Load(AlbumSongsUse::SongsList);
  ASSERT_EQ(computed.size(), 2u);
  EXPECT_EQ(computed[0].path, u"\\M\\A\\a.MP3");
  EXPECT_EQ(computed[0].row.text, u"a");  // no tags: the name without its extension
  EXPECT_EQ(computed[1].row.text, u"Version One Title");
  EXPECT_EQ(computed[1].row.tag, 2);
  EXPECT_EQ(computed[1].row.value, 2);
  EXPECT_EQ(Folder("mivo2.tag"), EncodeAlbumSongs({computed[0].row, computed[1].row}));

  // The file is trusted from now on, whatever the songs say.
  test::WriteFile(temp.path() / "fs/M/A/mivo2.tag", EncodeAlbumSongs({{u"First", 1, 61}, {u"Second", 2, -1}}));
  const std::vector<AlbumSongRow> cached = Load(AlbumSongsUse::NowPlayingList);
  ASSERT_EQ(cached.size(), 2u);
  EXPECT_EQ(cached[0].row.text, u"First");
  EXPECT_EQ(cached[1].row.value, -1);
  EXPECT_EQ(cached[1].path, u"\\M\\A\\b.mp3");
}

TEST_F(AlbumCacheTest, AFolderNamedLikeASongIsNoSongOfTheAlbum) {
  AddFile("M/A/1.mp3");
  AddFile("M/A/Live.mp3/2.mp3");
  const std::vector<AlbumSongRow> songs = Load(AlbumSongsUse::SongsList);
  ASSERT_EQ(songs.size(), 1u);
  EXPECT_EQ(songs[0].path, u"\\M\\A\\1.mp3");
}

TEST_F(AlbumCacheTest, RecordsPairWithTheFolderFilesInTheSongsList) {
  AddFile("M/A/1.mp3");
  AddFile("M/A/2.mp3");
  AddFile("M/A/3.mp3");
  const std::vector<RowEntry> records = {{u"One", 1, 10}, {u"Two", 2, 20}, {u"Three", 3, 30}, {u"Four", 4, 40}};
  for (const size_t stored : {2u, 4u}) {
    SCOPED_TRACE(stored);
    test::WriteFile(temp.path() / "fs/M/A/mivo2.tag",
                    EncodeAlbumSongs(std::vector<RowEntry>(records.begin(), records.begin() + stored)));
    EXPECT_EQ(Load(AlbumSongsUse::SongsList).size(), std::min<size_t>(stored, 3));
    const std::vector<AlbumSongRow> back = Load(AlbumSongsUse::AlbumFlowBack);
    ASSERT_EQ(back.size(), stored);
    EXPECT_EQ(back.back().row.text, records[stored - 1].text);
  }
}

TEST_F(AlbumCacheTest, SongRecordsSurviveDamageAndAlbumsPastTheCountField) {
  std::vector<RowEntry> many;
  for (int i = 0; i < 300; ++i) many.push_back({std::u16string(200, u'x'), static_cast<uint8_t>(i + 1), i});
  const std::string bytes = EncodeAlbumSongs(many);
  EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 255);
  const std::vector<RowEntry> read = ParseAlbumSongs(bytes);
  ASSERT_EQ(read.size(), 300u);
  EXPECT_EQ(read[299].text, std::u16string(126, u'x'));
  EXPECT_EQ(read[299].value, 299);
  EXPECT_EQ(ParseAlbumSongs(bytes.substr(0, bytes.size() - 1)).size(), 299u);
  // A missing count is no cache: the rows come from the songs and the file is written anew.
  AddFile("M/A/1.mp3");
  test::WriteFile(temp.path() / "fs/M/A/mivo2.tag", "");
  EXPECT_EQ(Load(AlbumSongsUse::SongsList).size(), 1u);
  EXPECT_EQ(Folder("mivo2.tag").size(), 1u + 1 + 1 + 4 + 4);
}

TEST_F(AlbumCacheTest, ThumbnailRoundTripsThroughTheRawSurfaceFile) {
  Surface thumbnail;
  ASSERT_TRUE(thumbnail.Reshape(3, 2, false));
  for (size_t i = 0; i < thumbnail.pixels().size(); ++i) thumbnail.pixels()[i] = static_cast<uint16_t>(0x1111 * i);
  Surface read;
  EXPECT_FALSE(ReadThumbnail(album.folderPath, read, files));
  ASSERT_TRUE(WriteThumbnail(album.folderPath, thumbnail, files));
  ASSERT_TRUE(ReadThumbnail(album.folderPath, read, files));
  EXPECT_EQ(read.width(), 3);
  EXPECT_TRUE(std::equal(read.pixels().begin(), read.pixels().end(), thumbnail.pixels().begin()));
}

}  // namespace
}  // namespace mivo
