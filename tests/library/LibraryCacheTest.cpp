// The program folder's cache files: their bytes, what the start-up readers make of whole, cut and
// damaged files, and what shutdown writes in each state of the queue.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "LibraryFixture.h"
#include "library/CacheRecords.h"
#include "library/LibraryCache.h"

namespace mivo {
namespace {

using test::Utf8;

// Device path of the program folder, passed to every writer and reader; the fixture's file system
// maps it to "fs/Program Files/Mivo" under the temporary folder, which is where the tests look for
// the cache files.
constexpr std::u16string_view kProgram = u"\\Program Files\\Mivo";

// Casts each int to char, so values from 0x80 to 0xFF keep their bit pattern; expected encodings
// can then be written byte by byte.
std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes.push_back(static_cast<char>(v));
  return bytes;
}

// Reduces queue entries to their paths, so two queues can be compared on paths alone.
std::vector<std::u16string> Paths(const std::vector<QueueEntry>& entries) {
  std::vector<std::u16string> paths;
  for (const QueueEntry& e : entries) paths.push_back(e.path);
  return paths;
}

// Reduces queue entries to their play identities, which lets the tests check the 16-bit cut apart
// from the paths.
std::vector<int32_t> Identities(const std::vector<QueueEntry>& entries) {
  std::vector<int32_t> identities;
  for (const QueueEntry& e : entries) identities.push_back(e.playIdentity);
  return identities;
}

// Trace of the bytes: count 2 as 0,2; identity 0x11,0x70; text length 4 in bytes, that is two
// UTF-16 units; then '\\',0,'A',0 low byte first. The second entry gives 0,1, then 0,4, then the é
// as 0xE9,0.
TEST(CacheBytes, PlayListStoresBigEndianCountsAndIdentitiesAndLittleEndianText) {
  const std::vector<QueueEntry> entries = {{u"\\A", 3, 70000}, {u"\\\u00e9", 0, 1}};
  // 70000 is 0x11170: only its low 16 bits fit the record.
  EXPECT_EQ(EncodePlayList(entries), Bytes({0, 2, 0x11, 0x70, 0, 4, '\\', 0, 'A', 0, 0, 1, 0, 4, '\\', 0, 0xE9, 0}));
  // The record holds only the count, identity, length and text, so nothing else of an entry
  // survives the round trip, and playMark reads back as 0.
  const std::vector<QueueEntry> read = ParsePlayList(EncodePlayList(entries)).value();
  EXPECT_EQ(Paths(read), (std::vector<std::u16string>{u"\\A", u"\\\u00e9"}));
  EXPECT_EQ(Identities(read), (std::vector<int32_t>{0x1170, 1}));
  EXPECT_EQ(read[0].playMark, 0);
  // Songs written as a play list each get identity 0 under a count of 1.
  EXPECT_EQ(EncodeSongsAsPlayList({u"\\A"}), Bytes({0, 1, 0, 0, 0, 4, '\\', 0, 'A', 0}));
}

// One reader case, named by its gtest suffix, with the file's bytes and the paths expected back as
// UTF-8.
struct DamagedList {
  const char* name;
  std::string bytes;
  std::optional<std::vector<std::string>> paths;  // nullopt: not a whole list, not used
};

class DamagedPathList : public testing::TestWithParam<DamagedList> {};

// The presence of a result must match first; the paths are compared only when both sides hold a
// list.
TEST_P(DamagedPathList, ReaderTakesOnlyAWholeList) {
  const std::optional<std::vector<std::u16string>> read = ParsePathList(GetParam().bytes);
  ASSERT_EQ(read.has_value(), GetParam().paths.has_value());
  if (read) {
    EXPECT_EQ(Utf8(*read), *GetParam().paths);
  }
}

// A two-entry list whose first record is "a" and whose second declares the given byte length,
// big-endian, then holds length/2 'b' units. For 996 the length bytes are 0x03,0xE4, followed by
// 498 "b\0" pairs.
std::string LongRecord(int length) {
  std::string bytes = Bytes({0, 2, 0, 2, 'a', 0, length >> 8, length & 0xFF});
  for (int i = 0; i < length / 2; ++i) bytes += std::string("b\0", 2);
  return bytes;
}

// The odd length 3 consumes only the two bytes of 'a', so the next record still lines up. A record
// of 996 bytes is accepted and one of 998 is refused. A count that is short, exceeded or followed
// by a stray byte rejects the whole file.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedPathList,
    testing::Values(DamagedList{"Empty", "", std::nullopt}, DamagedList{"HalfACount", Bytes({0}), std::nullopt},
                    DamagedList{"NoEntries", Bytes({0, 0}), std::vector<std::string>{}},
                    DamagedList{"OddLengthTakenDown", Bytes({0, 2, 0, 3, 'a', 0, 0, 2, 'b', 0}),
                                std::vector<std::string>{"a", "b"}},
                    DamagedList{"CutOffRecord", Bytes({0, 2, 0, 2, 'a', 0, 0, 4, 'b', 0}), std::nullopt},
                    DamagedList{"RecordOf996BytesTaken", LongRecord(996),
                                std::vector<std::string>{"a", std::string(498, 'b')}},
                    DamagedList{"RecordOver996Bytes", LongRecord(998), std::nullopt},
                    DamagedList{"FewerThanCounted", Bytes({0, 9, 0, 2, 'a', 0}), std::nullopt},
                    DamagedList{"MoreThanCounted", Bytes({0, 1, 0, 2, 'a', 0, 0, 2, 'b', 0}), std::nullopt},
                    DamagedList{"TrailingByte", Bytes({0, 1, 0, 2, 'a', 0, 0}), std::nullopt},
                    // At the count's maximum the records run to the end of the file, and there are at
                    // least as many as it says.
                    DamagedList{"FewerThanTheMaximum", Bytes({0xFF, 0xFF, 0, 2, 'a', 0}), std::nullopt}),
    [](const testing::TestParamInfo<DamagedList>& info) { return info.param.name; });

// 70000 songs overflow the 16-bit count, so 0xFFFF is written and every record follows; the parser
// then reads to the end of the file, and losing the last byte still makes the list unreadable.
TEST(CacheBytes, AListLongerThanTheCountFieldIsKeptWholeAndStaysReadableByCount) {
  std::vector<std::u16string> songs;
  // Paths like "\\S\\A", "\\S\\B", and so on, cycling through 26 letters, so neighbouring records
  // differ.
  for (int i = 0; i < 70000; ++i) songs.push_back(u"\\S\\" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)));
  const std::string bytes = EncodePathList(songs);
  EXPECT_EQ(bytes.substr(0, 2), Bytes({0xFF, 0xFF}));
  EXPECT_EQ(ParsePathList(bytes), songs);
  EXPECT_FALSE(ParsePathList(bytes.substr(0, bytes.size() - 1)));
  // A reader that stops after the count finds the first 65535 songs, whole.
  CacheReader byCount(bytes);
  // Reads and discards the count, then reads records one by one; the first kMaxCount16 records
  // must match in order.
  byCount.BigEndian16();
  for (uint32_t i = 0; i < kMaxCount16; ++i) ASSERT_EQ(byCount.PathRecord(), songs[i]);
}

// One row per run of songs in the same folder. Returning to \M\Ban after \M\Band starts a new row
// rather than rejoining the first. "\\a.mp3" gives the folder "\\", and "x.mp3", with no
// backslash, gives "".
TEST(AlbumFolders, EachChangeOfFolderStartsAnAlbum) {
  std::vector<RowEntry> folders;
  DeriveAlbumFolders({u"\\a.mp3", u"\\M\\Ban\\1.mp3", u"\\M\\Ban\\2.mp3", u"\\M\\Band\\1.mp3", u"\\M\\Ban\\3.mp3", u"x.mp3"},
                     folders);
  std::vector<std::u16string> texts;
  for (const RowEntry& row : folders) texts.push_back(row.text);
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"\\", u"\\M\\Ban", u"\\M\\Band", u"\\M\\Ban", u""}));
}

// The fixture creates the program folder, a library of one playlist and three songs in two
// folders, and a two-entry queue. The 70001 in the queue exceeds 16 bits.
class ProgramCacheTest : public test::LibraryFixture {
 protected:
  ProgramCacheTest() {
    AddFolder("Program Files/Mivo");
    library.PlaylistFiles = {u"\\M\\list.m3u"};
    library.LibrarySongs = {u"\\M\\A\\1.mp3", u"\\M\\A\\2.mp3", u"\\M\\B\\1.mp3"};
    queue.entries = {{u"\\M\\B\\1.mp3", 2, 70001}, {u"\\M\\A\\2.mp3", 1, 5}};
    queue.currentIndex = 1;
  }

  // Reads a cache file straight from the host folder, bypassing the device file system.
  std::string Program(const char* name) const { return test::ReadFile(temp.path() / "fs/Program Files/Mivo" / name); }
  bool ProgramHas(const char* name) const { return HostExists(std::string("Program Files/Mivo/") + name); }
  // songStarted selects which files shutdown writes; the program folder is always kProgram.
  void Write(bool songStarted) { WriteLibraryCache(library, queue, songStarted, files, kProgram); }

  PlayQueueState queue;
};

// With no song started, a leftover mivo.blt is deleted, and the library's songs become the play
// list.
TEST_F(ProgramCacheTest, StoppedPlayerKeepsTheLibraryAsThePlayList) {
  test::WriteFile(temp.path() / "fs/Program Files/Mivo/mivo.blt", "old");
  Write(false);
  EXPECT_FALSE(ProgramHas("mivo.blt"));
  EXPECT_EQ(Program("mivo.plt"), EncodeSongsAsPlayList(library.LibrarySongs));
  EXPECT_EQ(Program("mivo.bpt"), EncodePathList(library.PlaylistFiles));
}

// An empty library with nothing started writes no play list, so the old mivo.plt stays. The stale
// mivo.bpt is deleted because there are no playlist files.
TEST_F(ProgramCacheTest, EmptyLibraryWithNoSongStartedLeavesThePreviousPlayList) {
  test::WriteFile(temp.path() / "fs/Program Files/Mivo/mivo.plt", "previous");
  test::WriteFile(temp.path() / "fs/Program Files/Mivo/mivo.bpt", "previous");
  library = LibraryState();
  Write(false);
  EXPECT_EQ(Program("mivo.plt"), "previous");
  EXPECT_FALSE(ProgramHas("mivo.bpt"));  // no playlist files: none listed
}

// In sub-list mode with a song started, the library goes to mivo.blt as a path list and the queue
// goes to mivo.plt with its identities.
TEST_F(ProgramCacheTest, StartedSubListIsSavedWithTheLibraryBesideIt) {
  queue.subListMode = true;
  Write(true);
  EXPECT_EQ(Program("mivo.blt"), EncodePathList(library.LibrarySongs));
  EXPECT_EQ(Program("mivo.plt"), EncodePlayList(queue.entries));
  // Nothing but the three files: every one was written under a temporary name and renamed.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path() / "fs/Program Files/Mivo"), {}), 3);
}

// Each pass writes and then reads back. The presence of mivo.blt is what distinguishes the
// sub-list case, and each log line carries the counts read.
TEST_F(ProgramCacheTest, ShutdownAndStartUpRoundTrip) {
  for (const bool subList : {true, false}) {
    SCOPED_TRACE(subList);
    queue.subListMode = subList;
    Write(true);
    EXPECT_EQ(ProgramHas("mivo.blt"), subList);

    test::LogCapture log(temp.path() / "mivo.log");
    LibraryState read;
    PlayQueueState readQueue;
    // Seeded with 7 to show that the readers reset the current index to 0 and do not keep the
    // stored 1.
    readQueue.currentIndex = 7;
    ReadBrowsePlayList(read, host, files, kProgram);
    if (subList) {
      ReadBrowseList(read, host, files, kProgram);
      ReadPlayList(readQueue, host, files, kProgram);
      EXPECT_EQ(read.LibrarySongs, library.LibrarySongs);
      EXPECT_EQ(read.AlbumCount(), 2u);
      EXPECT_EQ(Utf8(log.Messages()), (std::vector<std::string>{"ReadBrowsePlayList 1", "ReadBrowseList 3 2", "ReadPlayList 2"}));
    } else {
      // Without a sub-list, the play list doubles as the library, so the library's songs become
      // the queue's paths.
      ReadMasterPlayList(read, readQueue, host, files, kProgram);
      EXPECT_EQ(read.LibrarySongs, Paths(queue.entries));
      EXPECT_EQ(Utf8(log.Messages()), (std::vector<std::string>{"ReadBrowsePlayList 1", "ReadMasterPlayList 2 2"}));
    }
    EXPECT_EQ(read.PlaylistFiles, library.PlaylistFiles);
    EXPECT_EQ(Paths(readQueue.entries), Paths(queue.entries));
    // 70001 is 0x11171, so 0x1171 (4465) is what comes back.
    EXPECT_EQ(Identities(readQueue.entries), (std::vector<int32_t>{70001 & 0xFFFF, 5}));
    EXPECT_EQ(readQueue.entries[0].playMark, 0);
    EXPECT_EQ(readQueue.currentIndex, 0);
    EXPECT_EQ(readQueue.subListMode, subList);
  }
}

// Every file declares the maximum count but holds only three bytes, so each is refused. Each
// reader brackets its work with one wait and arrow cursor pair, and the fixture's songs, playlist
// and queue all end up empty.
TEST_F(ProgramCacheTest, ReadersShowTheWaitCursorAndTakeGarbageWithoutHarm) {
  for (const char* name : {"mivo.bpt", "mivo.blt", "mivo.plt"})
    test::WriteFile(temp.path() / "fs/Program Files/Mivo" / name, Bytes({0xFF, 0xFF, 0x12, 0x34, 0x56}));
  ReadBrowsePlayList(library, host, files, kProgram);
  ReadBrowseList(library, host, files, kProgram);
  ReadMasterPlayList(library, queue, host, files, kProgram);
  EXPECT_TRUE(library.PlaylistFiles.empty());
  EXPECT_TRUE(library.LibrarySongs.empty());
  EXPECT_TRUE(library.AlbumFolders.empty());
  EXPECT_TRUE(queue.entries.empty());
  EXPECT_EQ(host.calls, (std::vector<std::string>{"wait", "arrow", "wait", "arrow", "wait", "arrow"}));
}

// A cache file cut short (as by a full card) or overwritten is not used: its part of the library
// comes from a scan of the folders, and the log says so.
TEST_F(ProgramCacheTest, DamagedListsAreReplacedByAScan) {
  // The device content a scan of \M must find: two songs in two folders, plus one playlist.
  AddFile("M/A/1.mp3");
  AddFile("M/B/2.mp3");
  AddFile("M/list.m3u");
  const std::vector<std::u16string> scannedSongs = {u"\\M\\A\\1.mp3", u"\\M\\B\\2.mp3"};
  const std::string whole = EncodePlayList(queue.entries);
  struct Case {
    const char* file;
    std::string bytes;
    std::function<void()> read;
  };
  // Three ways a file can be damaged: empty, one byte too many, and one byte short.
  const Case cases[] = {
      {"mivo.bpt", "", [this] { ReadBrowsePlayList(library, host, files, kProgram); }},
      {"mivo.blt", EncodePathList({u"\\M\\A\\1.mp3"}) + "x",
       [this] { ReadBrowseList(library, host, files, kProgram); }},
      {"mivo.plt", whole.substr(0, whole.size() - 1),
       [this] { ReadMasterPlayList(library, queue, host, files, kProgram); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Reset with a stale song, so the check below shows the scan replaces the library rather than
    // adding to it.
    library = LibraryState();
    library.LibraryRoot = u"\\M";
    library.LibrarySongs = {u"\\stale.mp3"};
    test::WriteFile(temp.path() / "fs/Program Files/Mivo" / c.file, c.bytes);
    // Debug output is off, yet the damage message still appears.
    test::LogCapture log(temp.path() / "mivo.log", false);
    c.read();
    EXPECT_EQ(library.LibrarySongs, scannedSongs);
    EXPECT_EQ(library.AlbumCount(), 2u);
    EXPECT_EQ(library.PlaylistFiles, std::vector<std::u16string>{u"\\M\\list.m3u"});
    EXPECT_EQ(Utf8(log.Messages()),
              std::vector<std::string>{"\\Program Files\\Mivo\\" + std::string(c.file) + " is damaged: scanning the library"});
    // Removed so that the next case's reader does not meet this file.
    std::filesystem::remove(temp.path() / "fs/Program Files/Mivo" / c.file);
  }
  // The damaged master play list leaves the fixture's two-entry queue empty.
  EXPECT_TRUE(queue.entries.empty());
}

TEST_F(ProgramCacheTest, DamagedQueueOfAChosenListIsNotUsed) {
  const std::string whole = EncodePlayList(queue.entries);
  // A whole list followed by three stray bytes.
  test::WriteFile(temp.path() / "fs/Program Files/Mivo/mivo.plt", whole + whole.substr(2, 3));
  test::LogCapture log(temp.path() / "mivo.log", false);
  PlayQueueState read;
  ReadPlayList(read, host, files, kProgram);
  EXPECT_TRUE(read.entries.empty());
  EXPECT_FALSE(read.subListMode);
  EXPECT_EQ(Utf8(log.Messages()),
            std::vector<std::string>{"\\Program Files\\Mivo\\mivo.plt is damaged: the queue is not used"});
}

// With no mivo.bpt present, the playlist files already held are left as they are.
TEST_F(ProgramCacheTest, MissingPlaylistCacheKeepsTheScannedPlaylists) {
  ReadBrowsePlayList(library, host, files, kProgram);
  EXPECT_EQ(library.PlaylistFiles, std::vector<std::u16string>{u"\\M\\list.m3u"});
}

}  // namespace
}  // namespace mivo
