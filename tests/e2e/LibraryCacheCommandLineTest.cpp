// The library cache files across runs of the program: what shutdown writes is what the next start
// reads, without scanning the folders again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MivoProcess.h"
#include "library/LibraryCache.h"

namespace mivo {
namespace {

using test::DumpValue;

// Each test gets a fresh device whose Storage Card holds album A with two songs, album B with one
// and a playlist file; the files are empty, so only their names and folders matter.
class LibraryCacheCommandLine : public testing::Test {
 protected:
  LibraryCacheCommandLine() {
    for (const char* file : {"A/1.mp3", "A/2.mp3", "B/3.mp3", "list.m3u"}) test::WriteFile(Music() / file, "");
  }
  std::filesystem::path Music() const { return device.Device() / "fs" / "Storage Card" / "Music"; }
  // Overwrites the whole user hive, so only LastFolder and LastMusic are set; lastMusic must
  // already be escaped as the .reg file writes it, with each backslash doubled.
  void Settings(const std::string& lastMusic) {
    test::WriteFile(device.Hive("HKEY_CURRENT_USER.reg"),
                    "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Korvel\\Mivo]\n"
                    "\"LastFolder\"=\"\\\\Storage Card\\\\Music\"\n\"LastMusic\"=\"" + lastMusic + "\"\n");
  }
  // One whole start and shutdown of the program. It uses EXPECT rather than ASSERT because gtest's
  // ASSERT macros can only return from a void function.
  std::string Dump() {
    const test::ProcessResult run = device.RunScript("dump\nquit\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.out;
  }

  test::MivoDevice device;
};

TEST_F(LibraryCacheCommandLine, ScannedLibraryIsReadBackFromItsCacheAtTheNextStart) {
  Settings("");
  const std::string first = Dump();
  EXPECT_EQ(DumpValue(first, "songs"), "3") << first;
  EXPECT_EQ(DumpValue(first, "albums"), "2") << first;
  // Shutdown wrote the scanned queue to mivo.plt and the playlist file's path to mivo.bpt; this
  // copy is compared with the file after the second run.
  const std::string playList = test::ReadFile(device.ProgramFile("mivo.plt"));
  EXPECT_EQ(ParsePlayList(playList).value_or(std::vector<QueueEntry>()).size(), 3u);
  EXPECT_EQ(ParsePathList(test::ReadFile(device.ProgramFile("mivo.bpt"))),
            (std::vector<std::u16string>{u"\\Storage Card\\Music\\list.m3u"}));
  EXPECT_FALSE(std::filesystem::exists(device.ProgramFile("mivo.blt")));

  // Nothing checks the cache against the folders: a song removed since is still listed.
  std::filesystem::remove(Music() / "B" / "3.mp3");
  // The second start reads mivo.plt instead of scanning, so the removed song still counts and the
  // file is rewritten byte for byte.
  const std::string second = Dump();
  EXPECT_EQ(DumpValue(second, "songs"), "3") << second;
  EXPECT_EQ(DumpValue(second, "albums"), "2") << second;
  EXPECT_EQ(DumpValue(second, "queue_count"), "3") << second;
  EXPECT_EQ(test::ReadFile(device.ProgramFile("mivo.plt")), playList);
}

TEST_F(LibraryCacheCommandLine, ChosenListKeepsItsSongsAndPlayIdentities) {
  const std::vector<std::u16string> songs = {u"\\Storage Card\\Music\\A\\1.mp3", u"\\Storage Card\\Music\\A\\2.mp3",
                                             u"\\Storage Card\\Music\\B\\3.mp3"};
  // 70000 does not fit the record: the file holds its low 16 bits, 4464.
  const std::vector<QueueEntry> queue = {{songs[2], 0, 70000}, {songs[0], 0, 5}};
  // The queue holds two of the three songs, with B's song first, so a queue_count of 2 and the
  // order read back can only come from this file.
  test::WriteFile(device.ProgramFile("mivo.blt"), EncodePathList(songs));
  test::WriteFile(device.ProgramFile("mivo.plt"), EncodePlayList(queue));
  Settings("\\\\Storage Card\\\\Music\\\\B\\\\3.mp3");
  const std::string run = Dump();
  EXPECT_EQ(DumpValue(run, "songs"), "3") << run;
  EXPECT_EQ(DumpValue(run, "albums"), "2") << run;
  EXPECT_EQ(DumpValue(run, "queue_count"), "2") << run;

  // Shutdown writes both files back: the path list unchanged, and the queue in its order with its
  // play identities.
  EXPECT_EQ(ParsePathList(test::ReadFile(device.ProgramFile("mivo.blt"))), songs);
  const std::vector<QueueEntry> written =
      ParsePlayList(test::ReadFile(device.ProgramFile("mivo.plt"))).value_or(std::vector<QueueEntry>());
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0].path, songs[2]);
  EXPECT_EQ(written[1].path, songs[0]);
  EXPECT_EQ(written[0].playIdentity, 4464);
  EXPECT_EQ(written[1].playIdentity, 5);
}

// A damaged cache is not trusted: the library comes from the folders and shutdown writes it anew.
TEST_F(LibraryCacheCommandLine, DamagedCacheIsReplacedByAScan) {
  // Each damaged form is written before its run and replaced by that run's shutdown, so every
  // iteration starts from the same songs on the card.
  Settings("");
  const std::string whole = EncodeSongsAsPlayList({u"\\Storage Card\\Music\\A\\1.mp3",
                                                   u"\\Storage Card\\Music\\A\\2.mp3",
                                                   u"\\Storage Card\\Music\\B\\3.mp3"});
  for (const std::string& damaged : {whole.substr(0, whole.size() - 3), std::string("\xFF\x01garbage"), std::string()}) {
    // Labels a failure with the size of the damaged file that caused it.
    SCOPED_TRACE(damaged.size());
    test::WriteFile(device.ProgramFile("mivo.plt"), damaged);
    const std::string run = Dump();
    EXPECT_EQ(DumpValue(run, "songs"), "3") << run;
    EXPECT_EQ(DumpValue(run, "albums"), "2") << run;
    // The rewritten file is exactly the three scanned songs encoded as a play list.
    EXPECT_EQ(test::ReadFile(device.ProgramFile("mivo.plt")), whole);
    EXPECT_NE(test::AsciiFromUtf16(test::ReadFile(device.ProgramFile("mivo.log")))
                  .find("\\Program Files\\Mivo\\mivo.plt is damaged: scanning the library"),
              std::string::npos);
  }
}

// A start without the memory card finds every song of the On-The-Go list missing; the list must be
// there again when the card is back.
TEST_F(LibraryCacheCommandLine, OnTheGoListSurvivesAStartWithoutTheMemoryCard) {
  Settings("");
  const std::string list = "\\Storage Card\\Music\\A\\2.mp3\n\\Storage Card\\Music\\B\\3.mp3\n";
  test::WriteFile(device.ProgramFile("mivo.m3u"), list);
  const std::filesystem::path card = device.Device() / "fs" / "Storage Card";
  const std::filesystem::path away = device.Device() / "fs" / "card away";
  // Renaming the card's folder makes every listed song's path missing, while the rest of the
  // device stays the same.
  std::filesystem::rename(card, away);
  const std::string without = Dump();
  EXPECT_EQ(DumpValue(without, "songs"), "0") << without;
  // The empty library does not overwrite the list: its text is unchanged after that run's
  // shutdown.
  EXPECT_EQ(test::ReadFile(device.ProgramFile("mivo.m3u")), list);
  std::filesystem::rename(away, card);
  // A second start with the card back must also keep the list unchanged.
  Dump();
  EXPECT_EQ(test::ReadFile(device.ProgramFile("mivo.m3u")), list);
}

}  // namespace
}  // namespace mivo
