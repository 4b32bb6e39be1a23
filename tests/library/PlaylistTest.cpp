// Playlist files opened as song lists, and the On-The-Go list with its file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LibraryFixture.h"
#include "library/OnTheGo.h"
#include "library/Playlist.h"
#include "library/PlaylistParsers.h"

namespace mivo {
namespace {

using test::Utf8;

// One parser case: `name` becomes the test name, the extension of `file` picks the parser, `bytes`
// is the file's content, and `texts` and `titles` are the expected entries in order, in UTF-8.
struct ParseCase {
  const char* name;
  const char* file;
  std::string bytes;
  std::vector<std::string> texts;
  std::vector<std::string> titles;
};

class PlaylistParse : public testing::TestWithParam<ParseCase> {};

TEST_P(PlaylistParse, GivesTheEntriesAsWritten) {
  const ParseCase& c = GetParam();
  const std::u16string file = platform::text::FromUtf8(c.file);
  std::vector<PlaylistLine> lines;
  // The extension alone chooses the parser, in any case ("a.M3U", "a.PLS"). For M3U the second
  // argument says whether the name marks the file as UTF-8. `None` leaves `lines` empty, so such a
  // case expects two empty lists.
  switch (PlaylistFormatOf(file)) {
    case PlaylistFormat::M3u: lines = ParseM3u(c.bytes, IsUtf8Playlist(file)); break;
    case PlaylistFormat::Pls: lines = ParsePls(c.bytes); break;
    case PlaylistFormat::Asx: lines = ParseAsx(c.bytes); break;
    case PlaylistFormat::None: break;
  }
  std::vector<std::u16string> texts, titles;
  // Both vectors get one element per line, so a title stays at the same index as its entry.
  for (const PlaylistLine& line : lines) texts.push_back(line.text), titles.push_back(line.title);
  EXPECT_EQ(Utf8(texts), c.texts);
  EXPECT_EQ(Utf8(titles), c.titles);
}

// In the first M3U case, the `#EXTINF` title belongs only to the entry right after it, and
// `#EXTINF:5` with no comma gives no title. Trailing spaces are cut, and blank lines and `#` lines
// are skipped. In the PLS cases, only the `[playlist]` section counts and numbering stops at the
// first missing number: File3 sits in another section, so File4 is never reached. An empty or
// blank `FileN` is skipped without ending the list. ASX refs are read only at the start of a line,
// with either quote.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaylistParse,
    testing::Values(
        ParseCase{"M3uTitleForTheNextEntryOnly", "a.m3u",
                  "#EXTM3U\r\n#EXTINF:123, Artist - Title\r\nsong.mp3  \r\n\r\n# note\r\nnext.mp3\n#EXTINF:5\nlast.mp3",
                  {"song.mp3", "next.mp3", "last.mp3"}, {"Artist - Title", "", ""}},
        ParseCase{"M3uInTheAnsiCodePage", "a.M3U", "caf\xE9\x80.mp3\n", {"caf\xC3\xA9\xE2\x82\xAC.mp3"}, {""}},
        ParseCase{"M3u8IsUtf8", "a.m3u8", "caf\xC3\xA9.mp3\n", {"caf\xC3\xA9.mp3"}, {""}},
        ParseCase{"ByteOrderMarkMakesUtf8", "a.m3u", "\xEF\xBB\xBF" "caf\xC3\xA9.mp3\n", {"caf\xC3\xA9.mp3"}, {""}},
        ParseCase{"PlsStopsAtTheFirstGap", "a.pls",
                  "[other]\nFile1=wrong.mp3\n[playlist]\n; comment\nNumberOfEntries=3\nFile1=one.mp3 \nTitle1=One\n"
                  "File2=two.mp3\nFile4=four.mp3\n[next]\nFile3=three.mp3\n",
                  {"one.mp3", "two.mp3"}, {"One", ""}},
        ParseCase{"PlsEmptyEntryIsSkippedAndTheListGoesOn", "a.pls",
                  "[playlist]\nFile1=one.mp3\nFile2=\nTitle2=Nothing\nFile3=  \nFile4=four.mp3\nTitle4=Four\n",
                  {"one.mp3", "four.mp3"}, {"", "Four"}},
        ParseCase{"PlsNamesInAnyCase", "a.PLS", "[Playlist]\r\nfile1=one.mp3\r\nTITLE1=One\r\n", {"one.mp3"}, {"One"}},
        ParseCase{"AsxRefsAtTheFirstColumn", "a.asx",
                  "<asx version=\"3.0\">\n<entry>\n<Ref href=\"\\M\\caf\xC3\xA9.mp3\"/>\n</entry>\n<REF HREF='two.wma' />\n"
                  "<Ref href=\"three.mp3\">\n</asx>\n",
                  {"\\M\\caf\xC3\xA9.mp3", "two.wma", "three.mp3"}, {"", "", ""}},
        ParseCase{"AsxIndentedRefsAreNotRead", "a.asx", "<asx>\n  <entry>\n    <Ref href=\"a.mp3\"/>\n  </entry>\n</asx>\n", {}, {}},
        ParseCase{"OtherExtensionReadsNothing", "a.wpl", "a.mp3\n", {}, {}}),
    [](const testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

class PlaylistFileTest : public test::LibraryFixture {
 protected:
  // Rows as UTF-8 strings, so expectations can be written as plain literals.
  std::vector<std::string> Keys(const LibraryList& list) {
    std::vector<std::string> keys;
    for (const LibraryRow& row : list.rows) keys.push_back(platform::text::ToUtf8(row.key));
    return keys;
  }
  std::vector<std::string> Texts(const LibraryList& list) {
    std::vector<std::string> texts;
    for (const LibraryRow& row : list.rows) texts.push_back(platform::text::ToUtf8(row.text));
    return texts;
  }
};

// The device has a `song.mp3` both in the playlist's folder and at the root. The playlist mixes
// relative entries, absolute entries with either slash, `..` and `.` steps, a missing file and a
// folder.
TEST_F(PlaylistFileTest, EntriesResolveAsWrittenOrBesideThePlaylist) {
  AddFile("Card/Lists/song.mp3");
  AddFile("Card/Other/x.mp3");
  AddFile("Card/Other/y.mp3");
  AddFile("song.mp3");
  AddFolder("Card/Lists/folder.mp3");
  test::WriteFile(temp.path() / "fs/Card/Lists/mix.m3u",
                  "#EXTINF:123, Artist - Title\nsong.mp3\n\\Card\\Other\\x.mp3\n../Other/./y.mp3\n"
                  "/Card/Other/x.mp3\n\\Lists\\song.mp3\nmissing.mp3\nfolder.mp3\n");
  const LibraryList list = OpenPlaylist(files, u"\\Card\\Lists\\mix.m3u");
  EXPECT_EQ(Utf8({list.title}), std::vector<std::string>{"mix.m3u"});
  // "song.mp3" also exists at the device root, but a relative entry belongs to the playlist's folder;
  // an absolute one that names nothing is tried below the playlist's folder too.
  EXPECT_EQ(Keys(list), (std::vector<std::string>{"\\Card\\Lists\\song.mp3", "\\Card\\Other\\x.mp3",
                                                  "\\Card\\Other\\y.mp3", "\\Card\\Other\\x.mp3"}));
  // The first row's text is its `#EXTINF` title; rows without one show their file name.
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"Artist - Title", "x.mp3", "y.mp3", "x.mp3"}));

  // `ReadPlaylistFile` keeps every entry as a resolved path, existing or not. Of the seven entries
  // here, `OpenPlaylist` listed only the four existing files.
  PlaylistEntries entries;
  ReadPlaylistFile(files, u"\\Card\\Lists\\mix.m3u", entries);
  EXPECT_EQ(Utf8(entries.paths).back(), "\\Card\\Lists\\folder.mp3");
  // A relative entry that names nothing is still joined to the playlist's folder.
  EXPECT_EQ(Utf8(entries.paths)[5], "\\Card\\Lists\\missing.mp3");
}

// Both `\Music\A\1.mp3` and `\Lists\Music\A\1.mp3` exist; the absolute entry resolves to the
// first.
TEST_F(PlaylistFileTest, AbsolutePathThatExistsIsKeptUnchanged) {
  AddFile("Music/A/1.mp3");
  AddFile("Lists/Music/A/1.mp3");
  test::WriteFile(temp.path() / "fs/Lists/l.pls", "[playlist]\nFile1=\\Music\\A\\1.mp3\n");
  EXPECT_EQ(Keys(OpenPlaylist(files, u"\\Lists\\l.pls")), std::vector<std::string>{"\\Music\\A\\1.mp3"});
}

TEST_F(PlaylistFileTest, UnreadablePlaylistGivesNothing) {
  // Both lists start out filled, to show that a failed read empties them rather than leaving old
  // entries behind.
  PlaylistEntries entries{{u"old"}, {u"old"}};
  ReadPlaylistFile(files, u"\\missing.m3u", entries);
  EXPECT_TRUE(entries.names.empty());
  EXPECT_TRUE(entries.paths.empty());
}

class OnTheGoTest : public PlaylistFileTest {
 protected:
  // A program folder to hold `mivo.m3u`, plus three songs under `\M`. Two of them have non-ASCII
  // names: one fits the ANSI code page, the other needs UTF-8.
  OnTheGoTest() {
    AddFolder("Program Files/Mivo");
    AddFile("M/a.mp3");
    AddFile("M/caf\xC3\xA9.mp3");
    AddFile("M/\xE6\x97\xA5.mp3");
  }
  std::filesystem::path M3u() const { return temp.path() / "fs/Program Files/Mivo/mivo.m3u"; }
  static constexpr std::u16string_view kProgram = u"\\Program Files\\Mivo";
  static constexpr std::u16string_view kRoot = u"\\M";
  LibraryList onTheGo;
};

// Keys without a leading backslash ("sshuffle", "allsongs") are special rows.
TEST_F(OnTheGoTest, EditsKeepTheSpecialRowsInFront) {
  onTheGo.rows = {{u"sshuffle", u"Shuffle"}};
  AddToOnTheGo(onTheGo, u"\\M\\a.mp3");
  // `AddAllToOnTheGo` skips the source's special row but keeps a song already in the list, so
  // `\M\a.mp3` appears twice.
  AddAllToOnTheGo(onTheGo, LibraryList{u"", {{u"allsongs", u"All"}, {u"\\M\\b.mp3", u"B"}, {u"\\M\\a.mp3", u"A"}}});
  EXPECT_EQ(Keys(onTheGo), (std::vector<std::string>{"sshuffle", "\\M\\a.mp3", "\\M\\b.mp3", "\\M\\a.mp3"}));
  // An added row's text is its file name, not the caller's text.
  EXPECT_EQ(Texts(onTheGo)[1], "a.mp3");
  RemoveFromOnTheGo(onTheGo, u"\\M\\a");  // a path, not a beginning of one
  // Only the first of the two `\M\a.mp3` rows goes; the later copy stays.
  RemoveFromOnTheGo(onTheGo, u"\\M\\a.mp3");
  EXPECT_EQ(Keys(onTheGo), (std::vector<std::string>{"sshuffle", "\\M\\b.mp3", "\\M\\a.mp3"}));
  // Clearing drops songs only; special rows remain.
  ClearOnTheGo(onTheGo);
  EXPECT_EQ(Keys(onTheGo), std::vector<std::string>{"sshuffle"});
}

TEST_F(OnTheGoTest, SavedListLoadsBackWithoutSpecialRowsOrMissingSongs) {
  onTheGo.rows = {{u"sshuffle", u"Shuffle"}, {u"\\M\\caf\u00e9.mp3", u"x"}, {u"\\M\\gone.mp3", u"gone.mp3"}, {u"\\M\\a.mp3", u"a"}};
  test::LogCapture log(temp.path() / "mivo.log");
  // The special row is not written. `gone.mp3` is written although no such file exists, and `é` is
  // written as one code-page byte.
  SaveM3uPlayList(onTheGo, files, kProgram, kRoot);
  EXPECT_EQ(test::ReadFile(M3u()), "\\M\\caf\xE9.mp3\n\\M\\gone.mp3\n\\M\\a.mp3\n");
  // The log gives the target file, then the count of saved entries.
  EXPECT_EQ(Utf8(log.Messages()), (std::vector<std::string>{"SaveM3uPlayList \\Program Files\\Mivo\\mivo.m3u", "SaveM3uPlayList 3"}));

  // A row already in `loaded` shows that loading replaces the list instead of adding to it.
  LibraryList loaded{u"", {{u"\\old.mp3", u"old"}}};
  LoadOnTheGo(loaded, files, kProgram);
  // The missing song is dropped on load, and the code-page byte comes back as UTF-8.
  EXPECT_EQ(Keys(loaded), (std::vector<std::string>{"\\M\\caf\xC3\xA9.mp3", "\\M\\a.mp3"}));
  EXPECT_EQ(Texts(loaded), (std::vector<std::string>{"caf\xC3\xA9.mp3", "a.mp3"}));
}

TEST_F(OnTheGoTest, PathBeyondTheCodePageIsSavedAsUtf8) {
  onTheGo.rows = {{u"\\M\\a.mp3", u"a"}, {u"\\M\\\u65e5.mp3", u"x"}};
  SaveM3uPlayList(onTheGo, files, kProgram, kRoot);
  // One path beyond the code page switches the whole file to UTF-8, marked with a byte order mark.
  // The ASCII path is unchanged.
  EXPECT_EQ(test::ReadFile(M3u()), "\xEF\xBB\xBF\\M\\a.mp3\n\\M\\\xE6\x97\xA5.mp3\n");
  LibraryList loaded;
  LoadOnTheGo(loaded, files, kProgram);
  EXPECT_EQ(Keys(loaded), (std::vector<std::string>{"\\M\\a.mp3", "\\M\\\xE6\x97\xA5.mp3"}));
}

TEST_F(OnTheGoTest, EmptyListDeletesTheFileAndNoFileKeepsTheList) {
  test::WriteFile(M3u(), "\\M\\a.mp3\n");
  onTheGo.rows = {{u"sshuffle", u"Shuffle"}};
  // With only special rows left, saving deletes the file instead of writing an empty one.
  SaveM3uPlayList(onTheGo, files, kProgram, kRoot);
  EXPECT_FALSE(std::filesystem::exists(M3u()));
  // When there is no file, loading leaves the list as it was, special row included.
  LoadOnTheGo(onTheGo, files, kProgram);
  EXPECT_EQ(Keys(onTheGo), std::vector<std::string>{"sshuffle"});
}

// Started without the memory card, every song of the list is missing and the list comes up empty
// or short; saving it then would lose it for good.
TEST_F(OnTheGoTest, MissingLibraryFolderLeavesTheFileAsItWas) {
  // Both an empty list and a changed one must be refused while `\Card\Music` does not exist on the
  // device.
  const std::vector<std::pair<const char*, std::vector<LibraryRow>>> lists = {
      {"empty", {{u"sshuffle", u"Shuffle"}}},
      {"changed", {{u"\\M\\a.mp3", u"a"}}},
  };
  for (const auto& [name, rows] : lists) {
    SCOPED_TRACE(name);
    // The file is rewritten for each case, so the second case does not depend on the first.
    test::WriteFile(M3u(), "\\Card\\Music\\x.mp3\n");
    onTheGo.rows = rows;
    test::LogCapture log(temp.path() / "mivo.log", false);
    SaveM3uPlayList(onTheGo, files, kProgram, u"\\Card\\Music");
    EXPECT_EQ(test::ReadFile(M3u()), "\\Card\\Music\\x.mp3\n");
    EXPECT_EQ(Utf8(log.Messages()),
              std::vector<std::string>{"SaveM3uPlayList: \\Card\\Music is missing, the list is kept as it was"});
  }
  // Without a file there is nothing to lose: the list is saved.
  std::filesystem::remove(M3u());
  onTheGo.rows = {{u"\\M\\a.mp3", u"a"}};
  // The library root is still missing, yet with no file present the save goes through.
  SaveM3uPlayList(onTheGo, files, kProgram, u"\\Card\\Music");
  EXPECT_EQ(test::ReadFile(M3u()), "\\M\\a.mp3\n");
  // The device root is always there.
  onTheGo.rows = {{u"\\M\\b.mp3", u"b"}};
  // An empty root stands for the device root, so the save is never refused on its account.
  SaveM3uPlayList(onTheGo, files, kProgram, u"");
  EXPECT_EQ(test::ReadFile(M3u()), "\\M\\b.mp3\n");
}

}  // namespace
}  // namespace mivo
