/*
 * Builds album tables from folder lists through AssignAF and checks the artist and album lists
 * read from them, along with default cover scaling. BuildTable sets the library root and album
 * folders and rebuilds the table. The list functions then read that table, and their titles take
 * counts with the singular or plural strings set up in the fixture. Record 0 of the table is
 * reserved, so albums are numbered from 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LibraryFixture.h"
#include "common/LanguageStrings.h"
#include "library/AlbumList.h"
#include "library/AlbumTable.h"
#include "library/ArtistList.h"
#include "pixels/PixelFormat.h"

namespace mivo {
namespace {

using Strings = std::vector<std::string>;

// "text|key" per row.
Strings RowsOf(const LibraryList& list) {
  Strings rows;
  // Joining the text and key lets one string comparison check both.
  for (const LibraryRow& row : list.rows) rows.push_back(platform::text::ToUtf8(row.text + u"|" + row.key));
  return rows;
}

class LibraryListsTest : public ::testing::Test {
 protected:
  // Words used in list titles: singular and plural for artists and for albums.
  LibraryListsTest() {
    strings.artist = u"artist";
    strings.Artists = u"artists";
    strings.album = u"album";
    strings.Albums = u"albums";
  }

  // Replaces the album folders wholesale before rebuilding, so every call starts from exactly the
  // folders given.
  void BuildTable(std::u16string_view root, std::initializer_list<const char16_t*> folders) {
    library.LibraryRoot = root;
    library.AlbumFolders.clear();
    for (const char16_t* folder : folders) library.AlbumFolders.push_back(RowEntry{.text = folder});
    AssignAF(library, host);
  }

  LibraryState library;
  test::RecordingLibraryHost host;
  LanguageStrings strings;
};

// Table size is the number of folders plus one, but at least 6: two folders give 6 and ten give
// 11. Record 0 is handed to the host once, and what the callback puts in its large cover is not
// kept.
TEST_F(LibraryListsTest, TableHasAReservedRecordAndAtLeastSixRecords) {
  int prepared = 0;
  host.onPrepareDefaultCover = [&prepared](Album& record0) {
    ++prepared;
    record0.largeCover.Reshape(2, 2, false);
    record0.largeLoaded = 1;
  };
  BuildTable(u"\\M", {u"\\M\\A", u"\\M\\B"});
  ASSERT_EQ(library.AlbumTable.size(), 6u);
  EXPECT_EQ(prepared, 1);
  EXPECT_FALSE(library.AlbumTable[0].largeCover.HasPixels());
  EXPECT_EQ(library.AlbumTable[0].largeLoaded, 0);
  EXPECT_EQ(library.AlbumTable[1].folderPath, u"\\M\\A");
  EXPECT_EQ(library.AlbumTable[2].folderPath, u"\\M\\B");
  EXPECT_EQ(library.AlbumTable[3].folderPath, u"");

  // A rebuild forgets what the album art worker had filled.
  library.AlbumTable[1].artCached = 1;
  library.AlbumTable[1].title = u"Old";
  for (int i = 0; i < 8; ++i) library.AlbumFolders.push_back(RowEntry{.text = u"\\M\\C"});
  AssignAF(library, host);
  ASSERT_EQ(library.AlbumTable.size(), 11u);
  EXPECT_EQ(library.AlbumTable[1].artCached, 0);
  EXPECT_EQ(library.AlbumTable[1].title, u"");
  EXPECT_EQ(library.AlbumTable[10].folderPath, u"\\M\\C");
}

// Zero takes the singular word: "0 artist".
TEST_F(LibraryListsTest, NoAlbumsLeaveNoTableAndEmptyLists) {
  BuildTable(u"\\M", {u"\\M\\A"});
  BuildTable(u"\\M", {});
  EXPECT_TRUE(library.AlbumTable.empty());
  EXPECT_TRUE(ArtistList(library, strings).rows.empty());
  EXPECT_EQ(platform::text::ToUtf8(ArtistList(library, strings).title), "\\M (0 artist)");
  EXPECT_TRUE(InitializeAlbumList(library, strings, 0)->rows.empty());
}

// "Band" appears once, although three of its folders sit below it; the key is the root plus the
// artist's folder.
TEST_F(LibraryListsTest, ArtistsAreTheFirstLevelBelowTheRoot) {
  BuildTable(u"\\SD\\Music", {u"\\SD\\Music", u"\\SD\\Music\\Band\\First", u"\\SD\\Music\\Band\\Second",
                              u"\\SD\\Music\\Band\\Second\\Bonus", u"\\SD\\Music\\Solo"});
  const LibraryList artists = ArtistList(library, strings);
  // The root's own album has no artist; an album right below the root is its own artist.
  EXPECT_EQ(RowsOf(artists), (Strings{"Band|\\SD\\Music\\Band", "Solo|\\SD\\Music\\Solo"}));
  EXPECT_EQ(platform::text::ToUtf8(artists.title), "\\SD\\Music (2 artists)");
}

// Matching is case-sensitive, so "\\M\\band\\Third" is not one of Band's albums. The log numbers
// the albums from 1.
TEST_F(LibraryListsTest, AnArtistsAlbumsMatchTheNameExactly) {
  BuildTable(u"\\M", {u"\\M\\Band\\First", u"\\M\\Band\\Second", u"\\M\\band\\Third", u"\\M\\Solo"});
  test::LogCapture log(::testing::TempDir() + "/mivo-artist-albums.log");
  const ArtistAlbums band = ArtistListAlbum(library, strings, u"Band");
  EXPECT_EQ(RowsOf(band.list), (Strings{"First|\\M\\Band\\First", "Second|\\M\\Band\\Second"}));
  EXPECT_EQ(platform::text::ToUtf8(band.list.title), "Band (2 albums)");
  EXPECT_FALSE(band.onlyAlbum.has_value());
  EXPECT_EQ(test::Utf8(log.Messages()),
            (Strings{"ArtistListAlbum 1 \\M\\Band\\First", "ArtistListAlbum 2 \\M\\Band\\Second"}));

  // One album only: its songs are shown at once.
  const ArtistAlbums solo = ArtistListAlbum(library, strings, u"Solo");
  EXPECT_EQ(solo.onlyAlbum, u"\\M\\Solo");
  EXPECT_EQ(platform::text::ToUtf8(solo.list.title), "Solo (1 album)");
  EXPECT_EQ(ArtistListAlbum(library, strings, u"band").onlyAlbum, u"\\M\\band\\Third");
  EXPECT_TRUE(ArtistListAlbum(library, strings, u"Nobody").list.rows.empty());
}

// Folders occupy table records 1 to 5, so Queen's albums are records 3 and 4.
TEST_F(LibraryListsTest, AnArtistsSongsComeFromAllItsAlbumsWhereverTheySort) {
  // "Queen + Bowie" sorts before "Queen\..." because a space sorts before the backslash: the walk
  // must not stop at the first artist that sorts after "Queen".
  BuildTable(u"\\M", {u"\\M\\Abba\\Gold", u"\\M\\Queen + Bowie\\Single", u"\\M\\Queen\\Jazz", u"\\M\\Queen\\Live",
                      u"\\M\\Zappa\\Joe"});
  EXPECT_EQ(ArtistSongAlbums(library, u"Queen"), (std::vector<size_t>{3, 4}));
  EXPECT_EQ(ArtistSongAlbums(library, u"Queen + Bowie"), (std::vector<size_t>{2}));
}

// The first album in the table shows its whole path relative to the root, and the others show
// their last component. Rows sort with case folded, putting "alpha" before "Band\\Zeta".
TEST_F(LibraryListsTest, AlbumListNamesTheFirstAlbumByItsWholeRelativePath) {
  BuildTable(u"\\M", {u"\\M\\Band\\Zeta", u"\\M\\Band\\alpha", u"\\M\\Other\\Beta"});
  test::LogCapture log(::testing::TempDir() + "/mivo-album-list.log");
  const std::optional<LibraryList> albums = InitializeAlbumList(library, strings, 0);
  ASSERT_TRUE(albums.has_value());
  EXPECT_EQ(RowsOf(*albums),
            (Strings{"alpha|\\M\\Band\\alpha", "Band\\Zeta|\\M\\Band\\Zeta", "Beta|\\M\\Other\\Beta"}));
  EXPECT_EQ(platform::text::ToUtf8(albums->title), "\\M (3 albums)");
  EXPECT_EQ(test::Utf8(log.Messages()), (Strings{"InitializeAlbumList 0 \\M"}));

  // Built only into an empty view.
  EXPECT_FALSE(InitializeAlbumList(library, strings, 3).has_value());

  // When the root itself is the first album, its text is empty, and Zeta, now second, shows only
  // "Zeta".
  BuildTable(u"\\M", {u"\\M", u"\\M\\Band\\Zeta"});
  EXPECT_EQ(RowsOf(*InitializeAlbumList(library, strings, 0)), (Strings{"|\\M", "Zeta|\\M\\Band\\Zeta"}));
}

// A 40×20 picture scaled to width 16 becomes 16×8. As a square, the 20/40 height ratio goes to
// scaleY 0.5. An empty picture leaves no thumbnail.
TEST(DefaultCoverTest, ScalesToTheCoverWidthOrToASquareWithScales) {
  Surface picture;
  ASSERT_TRUE(picture.Reshape(40, 20, false));
  Album record0;
  PrepareDefaultCover(record0, picture, kRgb565, 16, false);
  EXPECT_EQ(record0.thumbnail.width(), 16);
  EXPECT_EQ(record0.thumbnail.height(), 8);

  PrepareDefaultCover(record0, picture, kRgb565, 16, true);
  EXPECT_EQ(record0.thumbnail.width(), 16);
  EXPECT_EQ(record0.thumbnail.height(), 16);
  EXPECT_FLOAT_EQ(record0.scaleX, 1.0f);
  EXPECT_FLOAT_EQ(record0.scaleY, 0.5f);

  PrepareDefaultCover(record0, Surface(), kRgb565, 16, true);
  EXPECT_FALSE(record0.thumbnail.HasPixels());
}

}  // namespace
}  // namespace mivo
