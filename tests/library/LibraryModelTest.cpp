/*
 * Table-driven checks of the pure helpers under the library: how a file name's extension classes
 * it as music or playlist, how paths split and join under the path length limit, and how the
 * case-folding sort orders paths and rows. None of these tests touch a file system.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/FileTypes.h"
#include "library/LibraryState.h"
#include "library/PathHelpers.h"
#include "library/SongOrder.h"
#include "platform/Text.h"

namespace mivo {
namespace {

// One file name with the classification each predicate should give.
struct FileTypeCase {
  const char16_t* name;
  bool music;
  bool playlist;
};

TEST(FileTypesTest, TellMusicAndPlaylistsByTheirExtension) {
  const FileTypeCase cases[] = {
      {u"a.mp2", true, false},        {u"a.MP3", true, false},       {u"a.Mp2", true, false},
      {u"a.mp4", true, false},        {u"a.WMA", true, false},       {u"a.wav", true, false},
      {u"a.m4A", true, false},        {u"a.aac", true, false},       {u"a.3GP", true, false},
      {u".mp3", true, false},         {u"\\A\\b.mp3", true, false},  {u"a.mp5", false, false},
      {u"a.mp1", false, false},       {u"mp3", false, false},        {u"a.wm", false, false},
      {u"a.mp3 ", false, false},      {u"a_mp3", false, false},      {u"a.m3u", false, true},
      {u"a.PLS", false, true},        {u"a.Asx", false, true},       {u"a.m3u8", false, false},
      {u"", false, false},            {u"a.\u212Aac", false, false},  // Kelvin sign folds to k, not ASCII
      {u"a.\u0130sx", false, false},
      {u"a.flac", true, false},       {u"a.FLAC", true, false},      {u"a.Ogg", true, false},
      {u"a.oga", true, false},        {u"a.OPUS", true, false},      {u".flac", true, false},
      {u"a.flac ", false, false},     {u"a.fla", false, false},      {u"a_flac", false, false},
      {u"a.ogv", false, false},       {u"a.opu", false, false},      {u"a.og", false, false},
  };
  for (const FileTypeCase& c : cases) {
    SCOPED_TRACE(platform::text::ToUtf8(c.name));
    EXPECT_EQ(IsMusicFile(c.name), c.music);
    EXPECT_EQ(IsPlaylistFile(c.name), c.playlist);
  }
  // Length of the dot plus the extension: ".Flac" gives 5 and ".oga" gives 4, while a non-music
  // name gives 0.
  EXPECT_EQ(MusicExtensionLength(u"\\A\\b.Flac"), 5u);
  EXPECT_EQ(MusicExtensionLength(u"b.opus"), 5u);
  EXPECT_EQ(MusicExtensionLength(u"b.oga"), 4u);
  EXPECT_EQ(MusicExtensionLength(u"b.mp3"), 4u);
  EXPECT_EQ(MusicExtensionLength(u"b.m3u"), 0u);
}

TEST(PathHelpersTest, TakePathsApart) {
  // The name is whatever follows the last backslash, so a trailing backslash yields "".
  EXPECT_EQ(FileNameOf(u"\\SD\\Music\\a.mp3"), u"a.mp3");
  EXPECT_EQ(FileNameOf(u"a.mp3"), u"a.mp3");
  EXPECT_EQ(FileNameOf(u"\\SD\\"), u"");

  // A top-level file keeps "\\" as its folder, and a name with no backslash has none.
  EXPECT_EQ(FolderOf(u"\\SD\\Music\\a.mp3"), u"\\SD\\Music");
  EXPECT_EQ(FolderOf(u"\\a.mp3"), u"\\");
  EXPECT_EQ(FolderOf(u"a.mp3"), u"");

  EXPECT_EQ(LastComponentOf(u"\\SD\\Music\\First"), u"First");
  EXPECT_EQ(LastComponentOf(u"\\First"), u"First");
  EXPECT_EQ(LastComponentOf(u"Band\\First"), u"First");
  EXPECT_EQ(LastComponentOf(u"First"), u"First");
  EXPECT_EQ(LastComponentOf(u""), u"");

  EXPECT_EQ(FirstComponentOf(u"Band\\First"), u"Band");
  EXPECT_EQ(FirstComponentOf(u"Band"), u"Band");
}

TEST(PathHelpersTest, BuildPathsWithinTheLimitOnly) {
  // Joining never doubles the separator, and an empty folder is treated as the root.
  EXPECT_EQ(ChildPath(u"\\SD\\Music", u"a.mp3"), u"\\SD\\Music\\a.mp3");
  EXPECT_EQ(ChildPath(u"\\", u"SD"), u"\\SD");
  EXPECT_EQ(ChildPath(u"", u"SD"), u"\\SD");
  EXPECT_EQ(FolderPattern(u""), u"\\*");
  EXPECT_EQ(FolderPattern(u"\\SD"), u"\\SD\\*");

  const std::u16string folder = u"\\" + std::u16string(250, u'f');
  // 251 characters, a backslash and 7 more make 259, which is exactly kMaxPathCharacters. One more
  // character is refused.
  EXPECT_EQ(ChildPath(folder, u"1234567").value_or(u"").size(), kMaxPathCharacters);
  EXPECT_FALSE(ChildPath(folder, u"12345678").has_value());
  const std::u16string full = u"\\" + std::u16string(257, u'f');
  // 258 characters plus "\\*" would be 260, so no pattern results; the log form is cut to the
  // limit instead.
  EXPECT_FALSE(FolderPattern(full).has_value());
  EXPECT_EQ(PatternForLog(full).size(), kMaxPathCharacters);
}

// The parent never rises above "\\", and a name with no backslash also yields "\\".
TEST(PathHelpersTest, ParentFolderStopsAtTheDeviceRoot) {
  EXPECT_EQ(ParentFolderOf(u"\\SD\\Music"), u"\\SD");
  EXPECT_EQ(ParentFolderOf(u"\\Music"), u"\\");
  EXPECT_EQ(ParentFolderOf(u"\\"), u"\\");
  EXPECT_EQ(ParentFolderOf(u"Music"), u"\\");
}

TEST(PathHelpersTest, RelativeToRootKeepsTheSeparator) {
  // The root is removed and the leading backslash stays; the root itself yields "", and a root of
  // "\\" leaves the path whole.
  EXPECT_EQ(RelativeToRoot(u"\\SD\\Music\\Band\\First", u"\\SD\\Music"), u"\\Band\\First");
  EXPECT_EQ(RelativeToRoot(u"\\SD\\Music", u"\\SD\\Music"), u"");
  EXPECT_EQ(RelativeToRoot(u"\\Band\\First", u"\\"), u"\\Band\\First");
}

std::vector<std::u16string> Sorted(std::vector<std::u16string> texts) {
  SortPaths(texts);
  return texts;
}

// Texts equal after folding keep their input order. "_" (0x5F) sorts before the lower-case letters
// (0x61 and up), though unfolded 'Z' (0x5A) would precede it. É folds like é, so "été" and "ÉTÉ"
// tie.
TEST(SongOrderTest, FoldsCaseAndKeepsTheOrderOfEqualTexts) {
  using V = std::vector<std::u16string>;
  EXPECT_EQ(Sorted({u"b", u"A", u"a"}), (V{u"A", u"a", u"b"}));
  EXPECT_EQ(Sorted({u"b", u"a", u"A"}), (V{u"a", u"A", u"b"}));
  // A prefix sorts first; folding to lower case puts "_" before the letters.
  EXPECT_EQ(Sorted({u"ab", u"a", u"AZ", u"A_"}), (V{u"a", u"A_", u"ab", u"AZ"}));
  EXPECT_EQ(Sorted({u"\u00E9t\u00E9", u"\u00C9T\u00C9", u"\u00C9a"}),
            (V{u"\u00C9a", u"\u00E9t\u00E9", u"\u00C9T\u00C9"}));
  EXPECT_EQ(Sorted({u"\\M\\b.mp3", u"\\M\\A.mp3", u"\\M\\a.mp3", u"\\M\\B.MP3"}),
            (V{u"\\M\\A.mp3", u"\\M\\a.mp3", u"\\M\\b.mp3", u"\\M\\B.MP3"}));
}

// All 300 keys fold to "x", so each value must stay above the one before.
TEST(SongOrderTest, StaysStableOnLongLists) {
  // Many equal keys: a sort that is not stable would reorder them.
  std::vector<RowEntry> rows;
  for (int i = 0; i < 300; ++i) rows.push_back(RowEntry{.text = i % 2 ? u"x" : u"X", .value = i});
  SortRows(rows);
  for (size_t i = 1; i < rows.size(); ++i) EXPECT_LT(rows[i - 1].value, rows[i].value);
}

}  // namespace
}  // namespace mivo
