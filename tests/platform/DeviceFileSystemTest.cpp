/*
 * Exercises the mapping of backslash device paths onto a host folder. Each component is matched
 * case-blindly against what exists, paths cannot climb out of the root, a NUL ends a path, and
 * wildcard patterns list entries with directory, hidden and link attributes. The fixture roots a
 * DeviceFileSystem at a fresh temporary folder and collects every Diagnostics line it reports, so
 * tests can check that unshowable names, FIFOs and device links are skipped and reported. The
 * remaining tests cover existence and size queries, folder creation and removal, moves and copies
 * that never overwrite, and whole-file replacement.
 */
#include "platform/DeviceFileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "support/Fifo.h"
#include "support/TempDir.h"

namespace mivo::platform {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Keeps ASCII and turns every other unit into '#', so a name ending in an accented e reads
// "caf#.mp3" in expectations and traces.
std::string Narrow(std::u16string_view text) {
  std::string out;
  for (const char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '#';
  return out;
}

class DeviceFileSystemTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so root_ and diagnostics_ exist before files_ is
  // constructed from them; the folder itself is created afterwards, in the body.
  DeviceFileSystemTest() : root_(dir_ / "fs"), files_(root_, diagnostics_) {
    fs::create_directories(root_);
  }

  // Name -> attributes of every entry the pattern yields.
  std::map<std::string, uint32_t> FindAll(std::u16string_view pattern) const {
    std::map<std::string, uint32_t> found;
    DeviceFileSystem::Finder finder = files_.Find(pattern);
    FindData entry;
    while (finder.Next(entry)) {
      // The map sorts names bytewise, and the emplace check fails the test if any name is yielded
      // twice.
      EXPECT_TRUE(found.emplace(Narrow(entry.name), entry.attributes).second) << "twice: " << Narrow(entry.name);
    }
    return found;
  }

  void Write(const std::string& relative, std::string_view bytes = "x") { WriteFile(root_ / relative, bytes); }

  TempDir dir_;
  fs::path root_;
  std::vector<std::string> reported_;
  // Each line the file system reports is appended to reported_ for later checks.
  Diagnostics diagnostics_{[this](std::string_view line) { reported_.emplace_back(line); }};
  DeviceFileSystem files_;
};

TEST_F(DeviceFileSystemTest, ResolvesEachComponentWithoutRegardToCase) {
  Write("Storage Card/Music/Abba/Waterloo.mp3");
  const struct {
    std::u16string_view device;
    const char* host;
  } cases[] = {
      {u"\\Storage Card\\Music\\Abba\\Waterloo.mp3", "Storage Card/Music/Abba/Waterloo.mp3"},
      {u"\\STORAGE CARD\\music\\aBBA\\waterloo.MP3", "Storage Card/Music/Abba/Waterloo.mp3"},
      {u"\\storage card\\music\\New Folder\\a.mp3", "Storage Card/Music/New Folder/a.mp3"},  // missing tail kept
      {u"\\\\storage card\\\\MUSIC\\", "Storage Card/Music"},
      {u"/storage card/Music", "Storage Card/Music"},
      {u"\\Storage Card\\.\\Music", "Storage Card/Music"},
  };
  // Empty components, "." and doubled separators are dropped, and a forward slash counts as a
  // separator too.
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.device));
    EXPECT_EQ(files_.HostPath(c.device), root_ / c.host);
  }
  EXPECT_EQ(files_.HostPath(u""), root_);
  EXPECT_EQ(files_.HostPath(u"\\"), root_);
  EXPECT_EQ(files_.DevicePath(root_ / "Storage Card/Music/Abba/Waterloo.mp3"),
            u"\\Storage Card\\Music\\Abba\\Waterloo.mp3");
  EXPECT_EQ(files_.DevicePath(root_), u"");
  // Host paths at or above the root's parent, or ones that climb out through "..", have no device
  // path.
  EXPECT_EQ(files_.DevicePath(dir_.path()), std::nullopt);
  EXPECT_EQ(files_.DevicePath(root_ / "a/../../elsewhere"), std::nullopt);
}

TEST_F(DeviceFileSystemTest, NoPathLeavesTheRoot) {
  WriteFile(dir_ / "secret.txt", "outside");
  WriteFile(dir_ / "other/x.txt", "outside");
  const std::u16string_view hostile[] = {
      u"\\..\\secret.txt",
      u"..\\secret.txt",
      u"\\a\\..\\..\\secret.txt",
      u"\\..\\..\\..\\..\\..\\..\\secret.txt",
      u"/../secret.txt",
      u"\\..\\other\\x.txt",
      u"\\Music\\..\\..\\other\\..\\secret.txt",
  };
  for (const std::u16string_view path : hostile) {
    SCOPED_TRACE(Narrow(path));
    const fs::path host = files_.HostPath(path);
    // A result whose relative form starts with ".." would lie outside root_, and no hostile path
    // may produce one.
    EXPECT_EQ(host.lexically_relative(root_).native().rfind("..", 0), std::string::npos) << host;
    EXPECT_FALSE(files_.Exists(path));
    EXPECT_FALSE(files_.OpenFile(path, "rb").IsOpen());
    EXPECT_FALSE(files_.Delete(path));
  }
  // A leading ".." cannot rise above the root, so the file is written at root_/secret.txt and the
  // copy outside is untouched.
  EXPECT_TRUE(files_.ReplaceFile(u"\\..\\secret.txt", std::string_view("inside")));
  EXPECT_EQ(ReadFile(dir_ / "secret.txt"), "outside");
  EXPECT_EQ(ReadFile(root_ / "secret.txt"), "inside");
}

TEST_F(DeviceFileSystemTest, EmbeddedNulEndsThePath) {
  Write("a.txt", "a");
  // The explicit length keeps the embedded NUL and the climbing tail in the string, so HostPath
  // has to stop at the NUL itself.
  const std::u16string path(u"\\a.txt\0\\..\\..\\secret", 21);
  EXPECT_EQ(files_.HostPath(path), root_ / "a.txt");
}

TEST_F(DeviceFileSystemTest, PatternsMatchNamesWithoutRegardToCase) {
  for (const char* name : {"a.mp3", "B.MP3", "c.wma", "noext", "song.mp3.txt", ".hidden.mp3"}) Write(std::string("Music/") + name);
  // A folder whose name looks like an mp3 matches patterns just like a file.
  fs::create_directories(root_ / "Music/Sub.mp3");
  const struct {
    std::u16string_view pattern;
    std::vector<std::string> names;
  } cases[] = {
      {u"\\Music\\*", {".hidden.mp3", "B.MP3", "Sub.mp3", "a.mp3", "c.wma", "noext", "song.mp3.txt"}},
      {u"\\Music\\*.*", {".hidden.mp3", "B.MP3", "Sub.mp3", "a.mp3", "c.wma", "noext", "song.mp3.txt"}},
      {u"\\MUSIC\\*.Mp3", {".hidden.mp3", "B.MP3", "Sub.mp3", "a.mp3"}},
      {u"\\music\\?.*", {"B.MP3", "a.mp3", "c.wma"}},
      {u"\\Music\\*.mp3*", {".hidden.mp3", "B.MP3", "Sub.mp3", "a.mp3", "song.mp3.txt"}},
      {u"\\Music\\NOEXT", {"noext"}},
      {u"\\Music\\*o*t", {"noext", "song.mp3.txt"}},
      {u"\\Music\\x*", {}},
      {u"\\Missing\\*", {}},
      {u"\\Music\\", {}},
  };
  // "*.*" also matches names without a dot, "?" stands for exactly one character, and a pattern
  // ending in a separator matches nothing.
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.pattern));
    std::vector<std::string> names;
    for (const auto& [name, attributes] : FindAll(c.pattern)) names.push_back(name);
    // The names come out of the map in bytewise order, so ".hidden" and the upper-case names
    // precede the lower-case ones.
    EXPECT_EQ(names, c.names);
  }
}

TEST_F(DeviceFileSystemTest, EntriesCarryDirectoryAndHiddenAttributes) {
  Write("song.mp3", "12345");
  Write(".cache", "1");
  fs::create_directories(root_ / "Music");
  fs::create_directories(root_ / ".git");
  // Names starting with a dot carry the hidden flag, whether they are files or folders.
  fs::create_symlink(root_ / "Music", root_ / "Linked");
  fs::create_symlink(root_ / "song.mp3", root_ / "again.mp3");
  // Links are followed and marked as links.
  const std::map<std::string, uint32_t> expected = {
      {"song.mp3", 0},
      {".cache", FILE_ATTRIBUTE_HIDDEN},
      {"Music", FILE_ATTRIBUTE_DIRECTORY},
      {".git", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN},
      {"Linked", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT},
      {"again.mp3", FILE_ATTRIBUTE_REPARSE_POINT},
  };
  EXPECT_EQ(FindAll(u"\\*"), expected);  // the device root, without "." and ".."
  // A pattern with no leading separator lists the root as well.
  EXPECT_EQ(FindAll(u"*"), expected);

  // WithSizes is passed so that the entry carries the 5-byte size.
  DeviceFileSystem::Finder finder = files_.Find(u"\\song.mp3", FindDetail::WithSizes);
  FindData entry;
  ASSERT_TRUE(finder.Next(entry));
  EXPECT_EQ(entry.size, 5u);
  EXPECT_FALSE(finder.Next(entry));
  // Next stays false once the only match has been used up.
  EXPECT_FALSE(finder.Next(entry));
}

TEST_F(DeviceFileSystemTest, NamesTheDeviceCannotShowAreSkippedAndReported) {
  Write("Music/good.mp3");
  Write("Music/bad\xFF.mp3");
  Write("Music/back\\slash.mp3");
  Write("Music/caf\xC3\xA9.mp3");
  // Invalid UTF-8 and a name holding a backslash, the device separator, cannot be shown, while
  // valid UTF-8 such as é is kept.
  EXPECT_EQ(FindAll(u"\\Music\\*"), (std::map<std::string, uint32_t>{{"caf#.mp3", 0}, {"good.mp3", 0}}));
  ASSERT_EQ(reported_.size(), 2u);
  std::sort(reported_.begin(), reported_.end());
  EXPECT_NE(reported_[0].find("back\\slash.mp3"), std::string::npos) << reported_[0];
  // The invalid byte appears in the report as a backslash, an x and two hex digits.
  EXPECT_NE(reported_[1].find("bad\\xFF.mp3"), std::string::npos) << reported_[1];
}

TEST_F(DeviceFileSystemTest, FifosAndDevicesAreNeitherListedNorOpenedAndAreReported) {
  Write("Music/a.mp3");
  fs::create_directories(root_ / "Music/Album");
  test::MakeFifo(root_ / "Music/b.mp3");
  fs::create_symlink(root_ / "Music/b.mp3", root_ / "Music/c.mp3");
  // b.mp3 is a FIFO, c.mp3 is a link to it, and d.mp3 is a link to a device node, so none of the
  // three is listed.
  fs::create_symlink("/dev/zero", root_ / "Music/d.mp3");
  EXPECT_TRUE(test::EndsWithoutTheOtherEnd({root_ / "Music/b.mp3"}, [&] {
    EXPECT_EQ(FindAll(u"\\Music\\*"),
              (std::map<std::string, uint32_t>{{"a.mp3", 0}, {"Album", FILE_ATTRIBUTE_DIRECTORY}}));
    ASSERT_EQ(reported_.size(), 3u);
    EXPECT_NE(reported_[0].find("/Music/"), std::string::npos) << reported_[0];
    EXPECT_TRUE(reported_[0].ends_with(".mp3: not a regular file")) << reported_[0];
    reported_.clear();
    for (const char16_t* name : {u"\\Music\\b.mp3", u"\\Music\\c.mp3", u"\\MUSIC\\B.MP3"})
      EXPECT_FALSE(files_.OpenFile(name, "rb").IsOpen()) << Narrow(name);
    // Each refused open of the FIFO, whether by another case or through the link, adds one report.
    EXPECT_EQ(reported_.size(), 3u);
    EXPECT_FALSE(files_.OpenFile(u"\\Music\\Album", "rb").IsOpen());
    EXPECT_EQ(reported_.size(), 3u) << "a folder is no surprise";
    EXPECT_FALSE(files_.CopyNoOverwrite(u"\\Music\\b.mp3", u"\\Music\\copy.mp3"));
    EXPECT_FALSE(fs::exists(root_ / "Music/copy.mp3"));
  }));
}

TEST_F(DeviceFileSystemTest, MissingFolderGivesAClosedFinder) {
  DeviceFileSystem::Finder finder = files_.Find(u"\\Nothing\\*");
  // A Finder on a missing folder is simply closed and yields nothing.
  EXPECT_FALSE(finder.IsOpen());
  FindData entry;
  EXPECT_FALSE(finder.Next(entry));
  EXPECT_TRUE(files_.Find(u"\\*").IsOpen());
}

TEST_F(DeviceFileSystemTest, ExistsSizeAndFolderQueries) {
  Write("Music/a.mp3", "1234");
  EXPECT_TRUE(files_.Exists(u"\\MUSIC\\A.mp3"));
  EXPECT_TRUE(files_.Exists(u"\\music"));
  // The empty path names the root, which always exists here.
  EXPECT_TRUE(files_.Exists(u""));
  EXPECT_FALSE(files_.Exists(u"\\Music\\b.mp3"));
  EXPECT_TRUE(files_.IsDirectory(u"\\MUSIC"));
  EXPECT_FALSE(files_.IsDirectory(u"\\Music\\a.mp3"));
  EXPECT_EQ(files_.FileSize(u"\\music\\a.MP3"), 4u);
  // FileSize is empty for folders and missing files alike.
  EXPECT_EQ(files_.FileSize(u"\\Music"), std::nullopt);
  EXPECT_EQ(files_.FileSize(u"\\Music\\b.mp3"), std::nullopt);
}

TEST_F(DeviceFileSystemTest, CreateDeleteAndRemoveFolders) {
  EXPECT_TRUE(files_.CreateDirectory(u"\\Music"));
  EXPECT_FALSE(files_.CreateDirectory(u"\\MUSIC"));        // already there, in another case
  EXPECT_FALSE(files_.CreateDirectory(u"\\No\\Parent"));
  // The root itself cannot be created.
  EXPECT_FALSE(files_.CreateDirectory(u""));
  EXPECT_TRUE(files_.CreateDirectory(u"\\music\\Abba"));   // made inside the existing folder
  EXPECT_TRUE(fs::is_directory(root_ / "Music/Abba"));

  Write("Music/Abba/mivo1.tag");
  EXPECT_FALSE(files_.Delete(u"\\Music\\Abba"));           // folders are not files
  EXPECT_FALSE(files_.RemoveDirectory(u"\\Music\\Abba"));  // not empty
  EXPECT_TRUE(files_.Delete(u"\\MUSIC\\abba\\MIVO1.TAG"));
  EXPECT_FALSE(files_.Delete(u"\\Music\\Abba\\mivo1.tag"));
  EXPECT_TRUE(files_.RemoveDirectory(u"\\Music\\Abba"));
  EXPECT_FALSE(fs::exists(root_ / "Music/Abba"));
}

TEST_F(DeviceFileSystemTest, MoveNeverReplacesAnExistingTarget) {
  Write("db.mlb", "library");
  Write("taken.txt", "keep me");
  // The move is refused because taken.txt exists under another case, and its content stays.
  EXPECT_FALSE(files_.Move(u"\\db.mlb", u"\\TAKEN.TXT"));
  EXPECT_EQ(ReadFile(root_ / "taken.txt"), "keep me");
  // The source is found case-blindly, while the target name is used as given.
  EXPECT_TRUE(files_.Move(u"\\DB.MLB", u"\\db.mlb.bak"));
  EXPECT_EQ(ReadFile(root_ / "db.mlb.bak"), "library");
  EXPECT_FALSE(fs::exists(root_ / "db.mlb"));
  EXPECT_FALSE(files_.Move(u"\\db.mlb", u"\\x"));
  EXPECT_TRUE(files_.Move(u"\\db.mlb.bak", u"\\DB.MLB.BAK"));  // a change of case only
  EXPECT_EQ(ReadFile(root_ / "DB.MLB.BAK"), "library");
}

TEST_F(DeviceFileSystemTest, CopyNeverOverwrites) {
  Write("Music/cover.jpg", "jpeg bytes");
  Write("Music/Abba/folder.jpg", "old");
  // The target exists under another case, so the copy is refused and the old bytes stay.
  EXPECT_FALSE(files_.CopyNoOverwrite(u"\\Music\\cover.jpg", u"\\music\\abba\\FOLDER.JPG"));
  EXPECT_EQ(ReadFile(root_ / "Music/Abba/folder.jpg"), "old");
  EXPECT_TRUE(files_.CopyNoOverwrite(u"\\Music\\COVER.jpg", u"\\Music\\Abba\\front.jpg"));
  EXPECT_EQ(ReadFile(root_ / "Music/Abba/front.jpg"), "jpeg bytes");
  EXPECT_EQ(ReadFile(root_ / "Music/cover.jpg"), "jpeg bytes");
  EXPECT_FALSE(files_.CopyNoOverwrite(u"\\Music\\missing.jpg", u"\\Music\\m.jpg"));
  // Folders are not copied, and a missing source copies nothing.
  EXPECT_FALSE(files_.CopyNoOverwrite(u"\\Music", u"\\Copy"));
  EXPECT_FALSE(fs::exists(root_ / "Music/m.jpg"));
  EXPECT_FALSE(fs::exists(root_ / "Copy"));
}

TEST_F(DeviceFileSystemTest, ReplaceFileWritesWholeFilesIntoExistingFolders) {
  Write("Program Files/Mivo/mivo.plt", "old list");
  // The existing folders are matched case-blindly, and the rewritten file keeps the host's
  // spelling.
  EXPECT_TRUE(files_.ReplaceFile(u"\\program files\\MIVO\\mivo.plt", std::string_view("new list")));
  EXPECT_TRUE(files_.ReplaceFile(u"\\Program Files\\Mivo\\mivo.blt", std::string_view("albums")));
  EXPECT_EQ(ReadFile(root_ / "Program Files/Mivo/mivo.plt"), "new list");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(root_ / "Program Files/Mivo")) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"mivo.blt", "mivo.plt"}));  // no temporary left behind
  EXPECT_FALSE(files_.ReplaceFile(u"\\No Such Folder\\x", std::string_view("x")));
  EXPECT_FALSE(files_.ReplaceFile(u"", std::string_view("x")));
}

TEST_F(DeviceFileSystemTest, OpenFileFindsNamesInAnyCase) {
  Write("Program Files/Mivo/lang.ini", "[Strings]");
  BufferedFile file = files_.OpenFile(u"\\PROGRAM FILES\\mivo\\LANG.INI", "rb");
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(file.ReadToEnd(), "[Strings]");
  // Opening for writing creates the missing file inside the case-matched folder.
  BufferedFile created = files_.OpenFile(u"\\program files\\mivo\\mivo.log", "wb");
  ASSERT_TRUE(created.IsOpen());
  EXPECT_TRUE(fs::exists(root_ / "Program Files/Mivo/mivo.log"));
  // A folder does not open as a file.
  EXPECT_FALSE(files_.OpenFile(u"\\Program Files", "rb").IsOpen());
}

}  // namespace
}  // namespace mivo::platform
