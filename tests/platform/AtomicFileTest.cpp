/*
 * Tests the file writers that go through a temporary in the target's folder: ReplaceFileAtomically
 * for bytes held in memory, and AtomicFileWriter for bytes written in pieces and published by
 * Commit. Without a commit the old file stays; a file already holding the same bytes is left in
 * place, which the tests detect by its inode; a missing folder fails without creating anything.
 * RemoveStaleTemporaries deletes regular files whose temporary name carries the id of a process
 * that has ended, and nothing else.
 */
#include "platform/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/TempDir.h"

namespace mivo::platform {
namespace {

TEST(AtomicFile, ReplacesWholeFileAndLeavesNoTemporary) {
  test::TempDir dir;
  auto target = dir / "a.bin";
  test::WriteFile(target, "old contents");
  ASSERT_TRUE(ReplaceFileAtomically(target, std::string_view("new")));
  EXPECT_EQ(test::ReadFile(target), "new");
  // A single directory entry shows the temporary was removed after the replace.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(AtomicFile, UncommittedWriterLeavesOldFile) {
  test::TempDir dir;
  auto target = dir / "a.bin";
  test::WriteFile(target, "old");
  {
    // The writer is destroyed without Commit.
    AtomicFileWriter writer(target);
    ASSERT_TRUE(writer.Write(std::string_view("half written")));
  }
  EXPECT_EQ(test::ReadFile(target), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(AtomicFile, AFileThatHoldsTheSameBytesIsLeftInPlaceAnyOtherIsReplaced) {
  const std::string big(200000, 'x');
  std::string laterByte = big;
  laterByte[150000] = 'y';  // past the first pieces compared
  struct Case {
    const char* name;
    std::string present;
    bool kept;
  };
  const Case cases[] = {{"same", big, true}, {"differs late", laterByte, false}, {"shorter", big.substr(1), false},
                        {"empty", "", false}};
  // Bytes in memory are compared before anything is written; a streamed writer compares what it wrote.
  for (const bool streamed : {false, true}) {
    for (const Case& c : cases) {
      test::TempDir dir;
      auto target = dir / "a.bin";
      test::WriteFile(target, c.present);
      struct stat old {};
      // The inode is recorded first: an unchanged inode afterwards means the file was left in
      // place rather than replaced.
      ASSERT_EQ(::stat(target.c_str(), &old), 0);
      if (streamed) {
        AtomicFileWriter writer(target);
        // Two writes split at 70000, so the comparison has to span pieces.
        ASSERT_TRUE(writer.Write(std::string_view(big).substr(0, 70000)) &&
                    writer.Write(std::string_view(big).substr(70000)) && writer.Commit())
            << c.name;
      } else {
        ASSERT_TRUE(ReplaceFileAtomically(target, std::string_view(big))) << c.name;
      }
      EXPECT_EQ(test::ReadFile(target), big) << c.name;
      struct stat now {};
      ASSERT_EQ(::stat(target.c_str(), &now), 0);
      EXPECT_EQ(now.st_ino == old.st_ino, c.kept) << c.name << (streamed ? ", streamed" : "");
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << c.name;
    }
  }
}

TEST(AtomicFile, MissingFolderFailsWithoutCreatingAnything) {
  test::TempDir dir;
  EXPECT_FALSE(ReplaceFileAtomically(dir / "no" / "such" / "file", std::string_view("x")));
  EXPECT_FALSE(std::filesystem::exists(dir / "no"));
}

// The id of a process that has ended.
pid_t EndedProcess() {
  // The child exits at once and waitpid reaps it, so the returned id names a process that has
  // ended.
  pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST(AtomicFile, TemporariesOfEndedWritersAreRemovedAndNothingElse) {
  test::TempDir dir;
  const std::string dead = std::to_string(EndedProcess());
  const std::string own = std::to_string(::getpid());
  // Names of the form base.tmp-pid-counter whose process has ended.
  const std::vector<std::string> stale = {"HKEY_CURRENT_USER.reg.tmp-" + dead + "-0", "mivo.plt.tmp-" + dead + "-12"};
  // Kept: this process's own id, process 1, no temporary suffix, a missing or non-numeric counter,
  // an empty base and a negative id.
  const std::vector<std::string> kept = {
      "mivo.plt.tmp-" + own + "-3",  // this process may be writing it
      "mivo.bpt.tmp-1-0",            // process 1 runs
      "mivo.plt",                    "notes.tmp-" + dead,
      "notes.tmp-" + dead + "-x",    ".tmp-" + dead + "-1",
      "mivo.m3u.tmp--1-1",
  };
  for (const auto& name : stale) test::WriteFile(dir / name, "x");
  for (const auto& name : kept) test::WriteFile(dir / name, "x");
  // A directory and a symlink matching the pattern must survive, since only regular files are
  // removed.
  std::filesystem::create_directory(dir / ("folder.tmp-" + dead + "-1"));
  std::filesystem::create_symlink(dir / "mivo.plt", dir / ("link.tmp-" + dead + "-1"));

  // The return value is the number of files removed.
  EXPECT_EQ(RemoveStaleTemporaries(dir.path()), stale.size());
  for (const auto& name : stale) EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
  EXPECT_TRUE(std::filesystem::is_directory(dir / ("folder.tmp-" + dead + "-1")));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / ("link.tmp-" + dead + "-1")));
  // A folder that does not exist gives 0 rather than an error.
  EXPECT_EQ(RemoveStaleTemporaries(dir / "missing"), 0u);
}

}  // namespace
}  // namespace mivo::platform
