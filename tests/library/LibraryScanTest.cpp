/*
 * Tests SearchLibrary and ScanAlbumFolders, which walk a folder tree under a root and fill
 * library.AlbumFolders, LibrarySongs and PlaylistFiles. The checks cover ordering: albums sort by
 * folded path, songs follow album order, and the root comes first when it holds music. They also
 * cover what the walk skips (hidden folders, paths over the length limit, loops through links),
 * folders named like songs or playlists, and the exact log lines the walk writes. The helpers
 * convert the library's UTF-16 lists to UTF-8 strings for comparison.
 */
#include "library/LibraryScan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LibraryFixture.h"

namespace mivo {
namespace {

using Strings = std::vector<std::string>;

class LibraryScanTest : public test::LibraryFixture {
 protected:
  // Searches from root with the fixture's library and file tree; in every case shown, the returned
  // count equals the number of songs found.
  size_t Search(std::u16string_view root) { return SearchLibrary(library, files, root); }
  Strings Albums() const {
    Strings albums;
    // Album rows keep their folder path in text, which is converted to UTF-8 here.
    for (const RowEntry& row : library.AlbumFolders) albums.push_back(platform::text::ToUtf8(row.text));
    return albums;
  }
  Strings Songs() const { return test::Utf8(library.LibrarySongs); }
  Strings Playlists() const { return test::Utf8(library.PlaylistFiles); }
};

TEST_F(LibraryScanTest, RootWithMusicIsTheFirstAlbumAndSongsFollowAlbumOrder) {
  for (const char* file : {"Music/z.mp3", "Music/B.mp3", "Music/a.mp3", "Music/list.m3u", "Music/Band/Second/01.mp3",
                           "Music/Band/First/02.MP3", "Music/Band/First/01.mp3", "Music/Band/First/cover.jpg",
                           "Music/Band/First/best.PLS", "Music/other/x.wma", "Music/Empty/notes.txt"}) {
    AddFile(file);
  }
  // Seven songs: three in the root, two in Band\First, one in Band\Second and x.wma. notes.txt,
  // cover.jpg and the playlists are not songs, and Empty gets no album row.
  EXPECT_EQ(Search(u"\\Music"), 7u);
  EXPECT_EQ(Albums(), (Strings{"\\Music", "\\Music\\Band\\First", "\\Music\\Band\\Second", "\\Music\\other"}));
  // Within a folder, songs sort without regard to case (a, B, z), and 02.MP3 counts as a song
  // despite its upper-case extension.
  EXPECT_EQ(Songs(), (Strings{"\\Music\\a.mp3", "\\Music\\B.mp3", "\\Music\\z.mp3", "\\Music\\Band\\First\\01.mp3",
                              "\\Music\\Band\\First\\02.MP3", "\\Music\\Band\\Second\\01.mp3",
                              "\\Music\\other\\x.wma"}));
  // The root's playlists are found once by the root's own pass and again as the first album's.
  EXPECT_EQ(Playlists(), (Strings{"\\Music\\list.m3u", "\\Music\\list.m3u", "\\Music\\Band\\First\\best.PLS"}));
}

TEST_F(LibraryScanTest, AlbumFolderWalkAppendsInItsOwnOrderAndCounts) {
  AddFile("Music/A/1.mp3");
  AddFile("Music/A/Sub/2.mp3");
  // A row that exists before the call stays first, because ScanAlbumFolders appends rather than
  // replaces.
  library.AlbumFolders.push_back(RowEntry{.text = u"\\kept"});
  // Returns 2 for A and A\Sub with one song each, which makes three rows together with the kept
  // one.
  EXPECT_EQ(ScanAlbumFolders(library, files, u"\\Music\\A"), 2u);
  ASSERT_EQ(library.AlbumCount(), 3u);
  EXPECT_EQ(library.AlbumFolders[0].text, u"\\kept");
  // A root that does not exist adds nothing and returns zero.
  EXPECT_EQ(ScanAlbumFolders(library, files, u"\\Missing"), 0u);
}

TEST_F(LibraryScanTest, RootPlaylistsAreListedOnceWhenTheRootIsNoAlbum) {
  AddFile("Music/list.m3u");
  AddFile("Music/A/x.mp3");
  // The root holds only a playlist, so it is no album and its list.m3u is recorded once, by the
  // root's own pass.
  EXPECT_EQ(Search(u"\\Music"), 1u);
  EXPECT_EQ(Playlists(), (Strings{"\\Music\\list.m3u"}));
}

TEST_F(LibraryScanTest, AlbumsSortByFoldedPathAndKeepTheOrderOfEqualOnes) {
  // Folding puts A before b despite ASCII order. Under c, _ sorts before Z, which fits Z being
  // compared as lower-case z, whose code is above the underscore's.
  for (const char* file : {"Music/b/1.mp3", "Music/A/1.mp3", "Music/c/_/1.mp3", "Music/c/Z/1.mp3"}) AddFile(file);
  Search(u"\\Music");
  EXPECT_EQ(Albums(), (Strings{"\\Music\\A", "\\Music\\b", "\\Music\\c\\_", "\\Music\\c\\Z"}));
}

TEST_F(LibraryScanTest, HiddenFoldersAreSkippedWithEverythingBelowThem) {
  AddFile("Music/.hidden/a.mp3");
  AddFile("Music/.hidden/Visible/b.mp3");
  AddFile("Music/A/c.mp3");
  AddFile("Music/A/.inner/d.mp3");
  // A leading dot hides a folder and everything below it, even Visible, so only A's own c.mp3
  // counts.
  EXPECT_EQ(Search(u"\\Music"), 1u);
  EXPECT_EQ(Albums(), (Strings{"\\Music\\A"}));
  EXPECT_EQ(Songs(), (Strings{"\\Music\\A\\c.mp3"}));
}

TEST_F(LibraryScanTest, AFolderNamedLikeASongOrAPlaylistIsAFolder) {
  AddFile("Music/P/Live.mp3/inner.mp3");
  AddFile("Music/P/Lists.m3u/x.wma");
  AddFolder("Music/Q/Empty.mp3");
  AddFile("Music/R/song.mp3");
  AddFolder("Music/R/Best Of.mp3");
  AddFile("Music/R/Best Of.mp3/01.mp3");
  AddFolder("Music/Root.pls");
  // Four songs, one in each of four album folders. The folders named Empty.mp3 and Root.pls hold
  // nothing and are neither songs nor playlists.
  EXPECT_EQ(Search(u"\\Music"), 4u);
  // Lists.m3u comes before Live.mp3 because s comes before v.
  EXPECT_EQ(Albums(), (Strings{"\\Music\\P\\Lists.m3u", "\\Music\\P\\Live.mp3", "\\Music\\R",
                               "\\Music\\R\\Best Of.mp3"}));
  EXPECT_EQ(Songs(), (Strings{"\\Music\\P\\Lists.m3u\\x.wma", "\\Music\\P\\Live.mp3\\inner.mp3",
                              "\\Music\\R\\song.mp3", "\\Music\\R\\Best Of.mp3\\01.mp3"}));
  // No file has a playlist extension, so the list stays empty.
  EXPECT_TRUE(Playlists().empty());
}

TEST_F(LibraryScanTest, EmptyOrMissingRootGivesNothing) {
  AddFolder("Empty/Sub");
  AddFile("Empty/readme.txt");
  for (const char16_t* root : {u"\\Empty", u"\\Missing"}) {
    // Stale entries are pushed before each search, to show that the search clears AlbumFolders and
    // PlaylistFiles even when it finds nothing.
    library.AlbumFolders.push_back(RowEntry{.text = u"\\old"});
    library.PlaylistFiles.push_back(u"\\old.m3u");
    EXPECT_EQ(Search(root), 0u);
    EXPECT_TRUE(library.AlbumFolders.empty());
    EXPECT_TRUE(library.PlaylistFiles.empty());
    EXPECT_TRUE(library.LibrarySongs.empty());
  }
}

TEST_F(LibraryScanTest, DeviceRootCanBeTheLibrary) {
  AddFile("a.mp3");
  AddFile("A/b.mp3");
  // An empty root and a single backslash both mean the device root, and the songs get a leading
  // backslash either way.
  for (const char16_t* root : {u"", u"\\"}) {
    // Cleared so that the second round's result is compared on its own.
    library.LibrarySongs.clear();
    EXPECT_EQ(Search(root), 2u);
    EXPECT_EQ(Songs(), (Strings{"\\a.mp3", "\\A\\b.mp3"}));
  }
}

TEST_F(LibraryScanTest, PathsBeyondTheLimitContributeNothing) {
  const std::string deep(200, 'd');
  // \Music\<200>\<51> is 259 characters: the folder fits, its pattern does not.
  AddFile("Music/" + deep + "/" + std::string(51, 'p') + "/a.mp3");
  // \Music\<200>\<48>\a.mp3 would be 262 characters: the folder stays without songs and is no album.
  AddFile("Music/" + deep + "/" + std::string(48, 's') + "/a.mp3");
  // Deeper than the limit allows.
  AddFile("Music/" + deep + "/" + std::string(80, 'x') + "/b.mp3");
  // The only path short enough: \Music\<200>\ok.mp3 is 7 + 200 + 7 = 214 characters, so only this
  // folder becomes an album.
  AddFile("Music/" + deep + "/ok.mp3");
  EXPECT_EQ(Search(u"\\Music"), 1u);
  EXPECT_EQ(Albums(), (Strings{"\\Music\\" + deep}));
}

TEST_F(LibraryScanTest, LinksBackToAnEnteredFolderEndTheWalk) {
  AddFile("Music/A/x.mp3");
  AddFile("Elsewhere/Live/y.mp3");
  // up points to Music, and again also reaches Music via ../.., so both lead back into folders
  // already entered and end that branch. Linked points outside the tree and is walked under its
  // link path.
  std::filesystem::create_directory_symlink("..", temp.path() / "fs/Music/A/up");
  std::filesystem::create_directory_symlink("../../Music", temp.path() / "fs/Music/A/again");
  std::filesystem::create_directory_symlink("../Elsewhere/Live", temp.path() / "fs/Music/Linked");
  // Two songs, x.mp3 once and y.mp3 under \Music\Linked; the loops add nothing.
  EXPECT_EQ(Search(u"\\Music"), 2u);
  EXPECT_EQ(Albums(), (Strings{"\\Music\\A", "\\Music\\Linked"}));
}

// Makes links named "0link", "1link", ... in `folder` to `target` until the folder lists one of
// them before `real`, so that a walk in the folder's own order meets a link to it first.
void LinkBefore(const std::filesystem::path& folder, const std::string& real, const std::filesystem::path& target) {
  // Up to 64 tries, because the file system decides the listing order; each try adds one more
  // link.
  for (int i = 0; i < 64; ++i) {
    std::filesystem::create_directory_symlink(target, folder / (std::to_string(i) + "link"));
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      // Reaching real first means that no link precedes it yet, so the outer loop adds another
      // link.
      if (entry.path().filename() == real) break;
      // One link listed before real is enough, and the helper returns.
      if (entry.is_symlink()) return;
    }
  }
  FAIL() << "no link is listed before " << real;
}

TEST_F(LibraryScanTest, AFolderReachedThroughLinksIsListedOnceUnderItsOwnPath) {
  AddFile("Music/Band/First/1.mp3");
  AddFile("Music/Band/Second/1.mp3");
  const std::filesystem::path music = temp.path() / "fs/Music";
  // A link in Music to Band is listed before Band, so the walk meets Band through the link first;
  // Band must still be listed under \Music\Band.
  LinkBefore(music, "Band", "Band");
  // First\next reaches Second a second time through a link, but Second must appear only once.
  std::filesystem::create_directory_symlink("../Second", music / "Band/First/next");
  EXPECT_EQ(Search(u"\\Music"), 2u);
  EXPECT_EQ(Albums(), (Strings{"\\Music\\Band\\First", "\\Music\\Band\\Second"}));
  EXPECT_EQ(Songs(), (Strings{"\\Music\\Band\\First\\1.mp3", "\\Music\\Band\\Second\\1.mp3"}));
}

TEST_F(LibraryScanTest, AFolderOnlyBehindLinksIsListedUnderTheFirstLinkInAlbumOrder) {
  AddFile("Elsewhere/Live/y.mp3");
  AddFile("Elsewhere/Live/Encore/z.mp3");
  AddFolder("Music");
  // Three links to one folder, created in an order that differs from album order.
  for (const char* name : {"b", "C", "a"}) {
    std::filesystem::create_directory_symlink("../Elsewhere/Live", temp.path() / "fs/Music" / name);
  }
  // Behind a link, a link back to a folder above is a loop.
  std::filesystem::create_directory_symlink("..", temp.path() / "fs/Elsewhere/Live/Encore/up");
  EXPECT_EQ(Search(u"\\Music"), 2u);
  // Album order puts a before b and C, so the folder appears once, under \Music\a, with Encore
  // below it.
  EXPECT_EQ(Albums(), (Strings{"\\Music\\a", "\\Music\\a\\Encore"}));
}

TEST_F(LibraryScanTest, LogsEveryStepAsWritten) {
  AddFile("Music/A/x.mp3");
  AddFile("Music/A/y.asx");
  AddFile("Music/l.m3u");
  test::LogCapture log(temp.path() / "mivo.log");
  Search(u"\\Music");
  // These first seven messages do not depend on the file system's listing order.
  const Strings expected{"Search PF:\\Music\\*", "pf:\\Music\\l.m3u", "ds:\\Music\\*", "s:\\Music\\A",
                         "ds:\\Music\\A\\*", "sf:\\Music\\A", "search:\\Music\\A\\*"};
  Strings messages = test::Utf8(log.Messages());
  // Two more messages follow, one for each file in A.
  ASSERT_EQ(messages.size(), expected.size() + 2);
  EXPECT_EQ(Strings(messages.begin(), messages.begin() + 7), expected);
  // The album's own entries come in the file system's order.
  std::sort(messages.begin() + 7, messages.end());
  EXPECT_EQ(Strings(messages.begin() + 7, messages.end()), (Strings{"mf:\\Music\\A\\x.mp3", "pf:\\Music\\A\\y.asx"}));
}

TEST_F(LibraryScanTest, WritesNothingToTheLogWithDebuggingOff) {
  AddFile("Music/A/x.mp3");
  // false turns debugging off, so the same walk must write no message.
  test::LogCapture log(temp.path() / "mivo.log", false);
  Search(u"\\Music");
  EXPECT_TRUE(log.Messages().empty());
}

}  // namespace
}  // namespace mivo
