// A library on a device folder, scanned by the program itself at start-up.
#include <gtest/gtest.h>

#include <string>

#include "MivoProcess.h"

namespace mivo {
namespace {

using test::DumpValue;

// Empty files are enough because the expected counts rest on names only. Of these, a.mp3, 1.mp3,
// 2.MP3 and x.wma count as songs, so an upper-case extension counts and .hidden is skipped; Empty,
// with no song, is not an album.
void AddSongs(const test::MivoDevice& device) {
  const std::filesystem::path music = device.Device() / "fs" / "Storage Card" / "Music";
  for (const char* file : {"a.mp3", "list.m3u", "Band/First/1.mp3", "Band/First/2.MP3", "Band/First/cover.jpg",
                           "Band/Second/x.wma", ".hidden/h.mp3", "Empty/readme.txt"}) {
    test::WriteFile(music / file, "");
  }
}

TEST(LibraryScanCommandLine, FirstStartScansTheStorageCardAndCountsSongsAndAlbums) {
  test::MivoDevice device;
  AddSongs(device);
  // The machine hive names the card's folder; on this first start the program scans that folder
  // and saves it as LastFolder.
  test::WriteFile(device.Hive("HKEY_LOCAL_MACHINE.reg"),
                  "Windows Registry Editor Version 5.00\n\n"
                  "[HKEY_LOCAL_MACHINE\\System\\StorageManager\\Profiles\\SDMemory]\n\"Folder\"=\"Storage Card\"\n");
  const test::ProcessResult run = device.RunScript("dump\nquit\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The card root holds Music, which holds a song itself and two albums below the artist folder.
  EXPECT_EQ(DumpValue(run.out, "songs"), "4") << run.out;
  EXPECT_EQ(DumpValue(run.out, "albums"), "3") << run.out;
  EXPECT_NE(test::ReadFile(device.Hive("HKEY_CURRENT_USER.reg")).find("\"LastFolder\"=\"\\\\Storage Card\""),
            std::string::npos);
}

TEST(LibraryScanCommandLine, TheSavedFolderIsScannedOnTheNextStart) {
  test::MivoDevice device;
  AddSongs(device);
  ASSERT_EQ(device.RunScript("quit\n").exitCode, 0);
  const std::filesystem::path hive = device.Hive("HKEY_CURRENT_USER.reg");
  std::string settings = test::ReadFile(hive);
  const size_t lastFolder = settings.find("\"LastFolder\"=");
  ASSERT_NE(lastFolder, std::string::npos);
  // Replaces the LastFolder line up to, but not including, its newline, pointing it at Band alone.
  settings.replace(lastFolder, settings.find('\n', lastFolder) - lastFolder,
                   "\"LastFolder\"=\"\\\\Storage Card\\\\Music\\\\Band\"");
  test::WriteFile(hive, settings);
  // Only Band is scanned now: 1.mp3, 2.MP3 and x.wma in its two albums.
  const test::ProcessResult run = device.RunScript("dump\nquit\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(DumpValue(run.out, "songs"), "3") << run.out;
  EXPECT_EQ(DumpValue(run.out, "albums"), "2") << run.out;
}

}  // namespace
}  // namespace mivo
