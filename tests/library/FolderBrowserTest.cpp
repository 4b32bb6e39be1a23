/*
 * Tests the folder browser over a fixture tree. LoadFolder fills BrowserRows from BrowseFolder:
 * each visible subfolder becomes a row "\name", tagged 1 when it holds visible subfolders of its
 * own. It also sets BrowserTitle to the folder and the row count. BrowseUp, OpenFolderBrowser and
 * TapBrowserRow change BrowseFolder or LibraryRoot and then reload the rows. Calls to the host are
 * recorded in host.calls, so the order of playback steps can be checked.
 */
#include "library/FolderBrowser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LibraryFixture.h"

namespace mivo {
namespace {

using Strings = std::vector<std::string>;

class FolderBrowserTest : public test::LibraryFixture {
 protected:
  FolderBrowserTest() {
    // b holds a subfolder and A none; a holds only .thumbs; .cache and .thumbs are treated as
    // hidden; Windows and Storage Card are empty. The loose files must never appear as rows.
    for (const char* folder : {"SD/Music/b/x", "SD/Music/A", "SD/Music/a/.thumbs", "SD/Music/.cache/y", "Windows",
                               "SD/Other", "Storage Card"}) {
      AddFolder(folder);
    }
    AddFile("SD/Music/b/song.mp3");
    AddFile("SD/Music/loose.mp3");
    AddFile("SD/readme.txt");
  }

  // "text tag" per row.
  Strings Rows() const {
    Strings rows;
    for (const RowEntry& row : library.BrowserRows) {
      rows.push_back(platform::text::ToUtf8(row.text) + " " + std::to_string(row.tag));
    }
    return rows;
  }
};

TEST_F(FolderBrowserTest, ListsVisibleSubfoldersSortedWithTheirArrows) {
  library.BrowseFolder = u"\\SD\\Music";
  LoadFolder(library, files, host);
  // "A" came before "a" only if the file system listed it first; both fold equal, so just check
  // the set and the tags.
  ASSERT_EQ(library.BrowserRows.size(), 3u);
  EXPECT_EQ(Rows()[2], "\\b 1");
  for (size_t i = 0; i < 2; ++i) EXPECT_TRUE(Rows()[i] == "\\A 0" || Rows()[i] == "\\a 0") << Rows()[i];
  // .cache is left out, so \SD\Music shows 3 rows, and the title ends with that count.
  EXPECT_EQ(platform::text::ToUtf8(library.BrowserTitle), "\\SD\\Music (3)");
}

TEST_F(FolderBrowserTest, DeviceRootRowsAndTheWindowsFolderArrow) {
  test::LogCapture log(temp.path() / "mivo.log");
  library.BrowseFolder = u"\\";
  LoadFolder(library, files, host);
  // \Windows is empty, yet shows an arrow: it is never enumerated.
  EXPECT_EQ(Rows(), (Strings{"\\SD 1", "\\Storage Card 0", "\\Windows 1"}));
  EXPECT_EQ(platform::text::ToUtf8(library.BrowserTitle), "\\ (3)");
  const Strings messages = test::Utf8(log.Messages());
  for (const std::string& message : messages) EXPECT_EQ(message.find("Windows"), std::string::npos) << message;
  // The logged line gives the folder and the search pattern used to look for its subfolders,
  // separated by "|".
  EXPECT_NE(std::find(messages.begin(), messages.end(), "check subfolder:\\SD|\\SD\\*"), messages.end());
  EXPECT_EQ(messages.back(), "loaded folder");
}

TEST_F(FolderBrowserTest, HasSubfoldersIgnoresHiddenFoldersAndFiles) {
  // \SD\Music\a holds only .thumbs, and \Missing does not exist; both give 0 rather than an error.
  EXPECT_EQ(HasSubfolders(files, u"\\SD\\Music\\a"), 0);   // only a hidden folder
  EXPECT_EQ(HasSubfolders(files, u"\\SD\\Music\\b"), 1);
  EXPECT_EQ(HasSubfolders(files, u"\\SD\\Music\\A"), 0);
  EXPECT_EQ(HasSubfolders(files, u"\\Missing"), 0);
  // Upper-case \WINDOWS still gets 1, matching the root listing, where \Windows shows an arrow
  // although it is empty.
  EXPECT_EQ(HasSubfolders(files, u"\\WINDOWS"), 1);
}

TEST_F(FolderBrowserTest, UpClimbsToTheDeviceRoot) {
  library.BrowseFolder = u"\\SD\\Music";
  BrowseUp(library, files, host);
  EXPECT_EQ(library.BrowseFolder, u"\\SD");
  BrowseUp(library, files, host);
  EXPECT_EQ(library.BrowseFolder, u"\\");
  BrowseUp(library, files, host);
  EXPECT_EQ(library.BrowseFolder, u"\\");
  // Going up from the root leaves it the current folder, and the root's three rows are loaded
  // again.
  EXPECT_EQ(Rows().size(), 3u);
}

TEST_F(FolderBrowserTest, OpeningStopsPlaybackAndStartsAtHome) {
  Strings& calls = host.calls;
  library.BrowseFolderHome = u"\\SD";
  library.BrowseFolder = u"\\Elsewhere";
  OpenFolderBrowser(library, files, host);
  // Playback is stopped and the playlist cleared before the wait and the arrow calls. The browser
  // then opens at BrowseFolderHome, not at the folder it was left on.
  EXPECT_EQ(calls, (Strings{"fullStop", "clearPlayList", "wait", "arrow"}));
  EXPECT_EQ(library.BrowseFolder, u"\\SD");
  EXPECT_EQ(Rows(), (Strings{"\\Music 1", "\\Other 0"}));
}

// librarySet is both the expected return value and whether LibraryRoot must become expectedFolder.
struct TapCase {
  const char16_t* from;
  size_t row;
  bool leftOfArrow;
  const char16_t* expectedFolder;
  bool librarySet;
};

TEST_F(FolderBrowserTest, TappingARowEntersItAndSetsTheLibraryLeftOfTheArrow) {
  const TapCase cases[] = {
      // Left of the arrow: the folder becomes the library.
      {u"\\SD", 0, true, u"\\SD\\Music", true},
      // On the arrow: the browser shows the folder's subfolders...
      {u"\\", 0, false, u"\\SD", false},
      // ...unless the folder holds exactly one subfolder row.
      {u"\\SD\\Music", 2, false, u"\\SD\\Music\\b", true},
      // A row that is not there changes nothing.
      {u"\\SD", 5, true, u"\\SD", false},
  };
  for (const TapCase& c : cases) {
    SCOPED_TRACE(platform::text::ToUtf8(c.from) + " row " + std::to_string(c.row));
    // Each case starts from a fresh LibraryState, so BrowseFolderHome is empty before the tap.
    library = LibraryState();
    library.LibraryRoot = u"\\Old";
    library.BrowseFolder = c.from;
    LoadFolder(library, files, host);
    EXPECT_EQ(TapBrowserRow(library, files, host, c.row, c.leftOfArrow), c.librarySet);
    EXPECT_EQ(library.BrowseFolder, c.expectedFolder);
    EXPECT_EQ(library.LibraryRoot, c.librarySet ? c.expectedFolder : u"\\Old");
    // A tap on an existing row records the folder it came from as the home; row 5 does not exist,
    // so the home stays empty.
    EXPECT_EQ(library.BrowseFolderHome, c.row < 5 ? c.from : u"");
  }
}

TEST_F(FolderBrowserTest, SettingTheLibraryFromTheBrowserScansIt) {
  library.BrowseFolder = u"\\SD";
  LoadFolder(library, files, host);
  ASSERT_TRUE(TapBrowserRow(library, files, host, 0, true));
  // Setting the library scans it at once: both songs below \SD\Music are found, one of them a
  // folder deeper, and they form two albums.
  EXPECT_EQ(test::Utf8(library.LibrarySongs), (Strings{"\\SD\\Music\\loose.mp3", "\\SD\\Music\\b\\song.mp3"}));
  EXPECT_EQ(library.AlbumCount(), 2u);
}

}  // namespace
}  // namespace mivo
