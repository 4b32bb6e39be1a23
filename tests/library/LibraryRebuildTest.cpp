/*
 * Tests how the library is rebuilt from the file system by ScanMusicFolders, SetLibrary and
 * RefreshLibrary. Each function replaces LibrarySongs and the album data, and each test compares
 * the exact order of host calls it records. The fixture supplies a temporary file tree (AddFile,
 * AddFolder, HostExists), the library and a host whose calls list the test class aliases.
 * SetLibrary takes its root from BrowseFolder. RefreshLibrary runs after a SetLibrary, with calls
 * cleared in between so that only the refresh's own calls are compared.
 */
#include "library/LibraryRebuild.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LibraryFixture.h"
#include "library/AlbumTable.h"

namespace mivo {
namespace {

using Strings = std::vector<std::string>;

class LibraryRebuildTest : public test::LibraryFixture {
 protected:
  // A reference, so the tests read the host's recorded call names directly and calls.clear()
  // empties the host's own list.
  Strings& calls = host.calls;
};

TEST_F(LibraryRebuildTest, StartUpScanReplacesTheSongs) {
  AddFile("SD/Music/A/1.mp3");
  library.LibraryRoot = u"\\SD\\Music";
  // A song that is not on disk; the expectation below shows that the scan replaces the list rather
  // than appending to it.
  library.LibrarySongs = {u"\\stale.mp3"};
  ScanMusicFolders(library, files, host);
  EXPECT_EQ(test::Utf8(library.LibrarySongs), (Strings{"\\SD\\Music\\A\\1.mp3"}));
  EXPECT_EQ(library.AlbumCount(), 1u);
  // A plain scan records only the wait and arrow calls around it, none of the list or cover calls
  // that SetLibrary makes.
  EXPECT_EQ(calls, (Strings{"wait", "arrow"}));
}

TEST_F(LibraryRebuildTest, SetLibraryScansTheBrowseFolderAndKeepsAlbumCaches) {
  AddFile("SD/Music/A/1.mp3");
  AddFile("SD/Music/A/mivo1.tag");
  AddFile("SD/Music/B/2.mp3");
  library.BrowseFolder = u"\\SD\\Music";
  library.LibrarySongs = {u"\\stale.mp3"};
  SetLibrary(library, files, host);
  EXPECT_EQ(library.LibraryRoot, u"\\SD\\Music");
  EXPECT_EQ(test::Utf8(library.LibrarySongs), (Strings{"\\SD\\Music\\A\\1.mp3", "\\SD\\Music\\B\\2.mp3"}));
  // Two albums give six AlbumTable rows, with folder B at index 2, so the table holds more than
  // one row per album.
  ASSERT_EQ(library.AlbumTable.size(), 6u);
  EXPECT_EQ(library.AlbumTable[2].folderPath, u"\\SD\\Music\\B");
  // SetLibrary leaves an existing mivo1.tag in place, unlike RefreshLibrary below.
  EXPECT_TRUE(HostExists("SD/Music/A/mivo1.tag"));
  EXPECT_EQ(calls,
            (Strings{"wait", "showSongsList", "fillSongsList", "stopAlbumArtWork", "defaultCover", "emptyListViews",
                     "arrow"}));
}

TEST_F(LibraryRebuildTest, SetLibraryOnAnEmptyFolderLeavesNothing) {
  AddFile("SD/Music/A/1.mp3");
  AddFolder("SD/Empty/Sub");
  library.BrowseFolder = u"\\SD\\Music";
  SetLibrary(library, files, host);
  // The table must be filled first, so that the second call is seen to empty it.
  ASSERT_FALSE(library.AlbumTable.empty());
  library.BrowseFolder = u"\\SD\\Empty";
  // \SD\Empty holds only a subfolder, so the scan finds no songs and none of the earlier album
  // rows may survive.
  SetLibrary(library, files, host);
  EXPECT_EQ(library.SongCount(), 0u);
  EXPECT_EQ(library.AlbumCount(), 0u);
  EXPECT_TRUE(library.AlbumTable.empty());
}

TEST_F(LibraryRebuildTest, RefreshDeletesEveryAlbumsCachesAndRescans) {
  for (const char* file : {"SD/Music/1.mp3", "SD/Music/mivo1.tag", "SD/Music/mivo2.tag", "SD/Music/mivo3.tag",
                           "SD/Music/A/2.mp3", "SD/Music/A/mivo2.tag", "SD/Music/A/folder.jpg", "SD/Music/B/3.mp3"}) {
    AddFile(file);
  }
  library.BrowseFolder = u"\\SD\\Music";
  SetLibrary(library, files, host);
  // Added after the first scan, so only the rescan can find it; it becomes the fourth song and
  // lands at AlbumTable index 4.
  AddFile("SD/Music/C/4.mp3");
  calls.clear();
  RefreshLibrary(library, files, host);
  for (const char* gone : {"SD/Music/mivo1.tag", "SD/Music/mivo2.tag", "SD/Music/mivo3.tag", "SD/Music/A/mivo2.tag"}) {
    // Every mivoN.tag goes, in the root album as well as in A, while folder.jpg in the same folder
    // stays.
    EXPECT_FALSE(HostExists(gone)) << gone;
  }
  EXPECT_TRUE(HostExists("SD/Music/A/folder.jpg"));
  EXPECT_EQ(library.SongCount(), 4u);
  EXPECT_EQ(library.AlbumTable[4].folderPath, u"\\SD\\Music\\C");
  // Unlike SetLibrary, a refresh adds fullStop and clearPlayList before the fill and
  // refillShownList after emptying the list views, and it has no showSongsList.
  EXPECT_EQ(calls, (Strings{"wait", "fullStop", "clearPlayList", "fillSongsList", "stopAlbumArtWork", "defaultCover",
                            "emptyListViews", "refillShownList", "arrow"}));
}

TEST_F(LibraryRebuildTest, RefreshOfAnEmptiedLibraryFillsNoSongsList) {
  AddFile("SD/Music/A/1.mp3");
  library.BrowseFolder = u"\\SD\\Music";
  SetLibrary(library, files, host);
  // Removes the only song through the real path under temp, so the refresh sees an empty tree.
  std::filesystem::remove(temp.path() / "fs/SD/Music/A/1.mp3");
  calls.clear();
  RefreshLibrary(library, files, host);
  EXPECT_EQ(library.SongCount(), 0u);
  EXPECT_TRUE(library.AlbumTable.empty());
  // With no songs, fillSongsList and defaultCover drop out of the sequence, while the other
  // refresh calls keep their order.
  EXPECT_EQ(calls, (Strings{"wait", "fullStop", "clearPlayList", "stopAlbumArtWork", "emptyListViews",
                            "refillShownList", "arrow"}));
}

}  // namespace
}  // namespace mivo
