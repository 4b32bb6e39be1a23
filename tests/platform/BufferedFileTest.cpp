/*
 * Exercises the buffered file wrapper against real files in a temporary folder: writing, seeking
 * and reading back, appending, and reading the rest of a file. It also checks that every call on a
 * handle that never opened fails quietly with its sentinel value. Open can report why it failed
 * through an optional OpenFailure out-parameter, and it refuses folders and special files such as
 * FIFOs and device nodes. Moves hand the single open handle from one object to another.
 */
#include "platform/BufferedFile.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/Fifo.h"
#include "support/TempDir.h"

namespace mivo::platform {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

TEST(BufferedFileTest, WritesAndReadsBackWithPositions) {
  TempDir dir;
  const auto path = dir / "mivo.plt";
  {
    BufferedFile file = BufferedFile::Open(path, "w+b");
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(file.Write("0123456789", 10), 10u);
    EXPECT_EQ(file.Size(), 10);  // counts bytes not yet flushed
    EXPECT_EQ(file.Tell(), 10);
    // Seeking 4 back from the end of 10 bytes lands at position 6, so the next read yields the
    // last four bytes.
    ASSERT_TRUE(file.Seek(-4, SEEK_END));
    EXPECT_EQ(file.Size(), 10);
    EXPECT_EQ(file.Tell(), 6);  // Size leaves the position alone
    char tail[8] = {};
    // Asking for 8 bytes returns only the 4 that remain, and the zeroed buffer keeps the result a
    // terminated string for STREQ.
    EXPECT_EQ(file.Read(tail, sizeof tail), 4u);
    EXPECT_STREQ(tail, "6789");
    EXPECT_TRUE(file.AtEnd());
    ASSERT_TRUE(file.Seek(2, SEEK_SET));
    // SEEK_CUR is relative to the current position: 2 plus 3 is 5, so the next byte is '5'.
    ASSERT_TRUE(file.Seek(3, SEEK_CUR));
    EXPECT_EQ(file.ReadByte(), '5');
    EXPECT_FALSE(file.AtEnd());
  }
  EXPECT_EQ(ReadFile(path), "0123456789");  // closed, and so flushed, on destruction
}

TEST(BufferedFileTest, AppendModeAddsToTheEnd) {
  TempDir dir;
  const auto path = dir / "mivo.log";
  WriteFile(path, "one\n");
  BufferedFile file = BufferedFile::Open(path, "ab");
  ASSERT_TRUE(file);
  file.Write(std::string_view("two\n"));
  // The flush is needed because the file is still open; without it, the appended line could still
  // sit in the buffer when ReadFile looks at the disk.
  EXPECT_TRUE(file.Flush());
  EXPECT_EQ(ReadFile(path), "one\ntwo\n");
}

TEST(BufferedFileTest, ReadToEndFromTheCurrentPosition) {
  TempDir dir;
  const std::string content(100000, 'x');
  WriteFile(dir / "big", "head" + content);
  BufferedFile file = BufferedFile::Open(dir / "big", "rb");
  ASSERT_TRUE(file.Seek(4, SEEK_SET));
  // ReadToEnd starts at the current position, so the four-byte head skipped by the seek is left
  // out of the result.
  EXPECT_EQ(file.ReadToEnd(), content);
}

TEST(BufferedFileTest, MissingFilesAndFoldersDoNotOpen) {
  TempDir dir;
  // The three paths cannot open: a missing file, a folder, and a file under folders that do not
  // exist. Every call on the resulting object must then fail with its sentinel.
  for (const auto& path : {dir / "missing.m3u", dir.path(), dir / "no/such/folder/file"}) {
    SCOPED_TRACE(path);
    BufferedFile file = BufferedFile::Open(path, "rb");
    EXPECT_FALSE(file.IsOpen());
    char byte = 0;
    EXPECT_EQ(file.Read(&byte, 1), 0u);
    EXPECT_EQ(file.Write("x", 1), 0u);
    EXPECT_EQ(file.Size(), -1);
    EXPECT_EQ(file.Tell(), -1);
    EXPECT_FALSE(file.Seek(0, SEEK_SET));
    EXPECT_FALSE(file.Flush());
    EXPECT_EQ(file.ReadByte(), EOF);
    EXPECT_EQ(file.ReadToEnd(), std::nullopt);
  }
}

TEST(BufferedFileTest, OnlyRegularFilesOpenAndAFifoNeverMakesTheOpenWait) {
  TempDir dir;
  WriteFile(dir / "song.mp3", "ID3");
  std::filesystem::create_symlink(dir / "song.mp3", dir / "link.mp3");
  test::MakeFifo(dir / "fifo.mp3");
  // Row order matters: the first "wbx" row creates new.m3u, so the second finds it present and
  // fails under the exclusive x flag. The mode "q" is simply invalid.
  const struct {
    std::filesystem::path path;
    const char* mode;
    OpenFailure failure;
  } cases[] = {
      {dir / "song.mp3", "rb", OpenFailure::None},      {dir / "link.mp3", "r+b", OpenFailure::None},
      {dir / "new.m3u", "wbx", OpenFailure::None},      {dir / "new.m3u", "wbx", OpenFailure::Failed},
      {dir.path(), "rb", OpenFailure::Folder},          {dir / "fifo.mp3", "rb", OpenFailure::SpecialFile},
      {dir / "fifo.mp3", "wb", OpenFailure::SpecialFile}, {dir / "fifo.mp3", "a+", OpenFailure::SpecialFile},
      {"/dev/null", "rb", OpenFailure::SpecialFile},    {dir / "song.mp3", "q", OpenFailure::Failed},
  };
  // The opens run inside EndsWithoutTheOtherEnd with the FIFO path handed to it, so an open that
  // waited on the FIFO for a peer would show up there.
  EXPECT_TRUE(test::EndsWithoutTheOtherEnd({dir / "fifo.mp3"}, [&] {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.path.string() + " " + c.mode);
      // failure starts at Failed, so a successful Open must overwrite it with None for the check
      // to pass.
      OpenFailure failure = OpenFailure::Failed;
      BufferedFile file = BufferedFile::Open(c.path, c.mode, &failure);
      EXPECT_EQ(file.IsOpen(), c.failure == OpenFailure::None);
      EXPECT_EQ(failure, c.failure);
    }
  }));
  // The r+b open through the link must leave the target's bytes untouched.
  EXPECT_EQ(ReadFile(dir / "song.mp3"), "ID3");
}

TEST(BufferedFileTest, MovingTransfersOwnership) {
  TempDir dir;
  WriteFile(dir / "a", "abc");
  BufferedFile first = BufferedFile::Open(dir / "a", "rb");
  BufferedFile second = std::move(first);
  EXPECT_TRUE(second.IsOpen());
  EXPECT_EQ(second.ReadByte(), 'a');
  // Moving back into the emptied object keeps the same handle and its position, so the second byte
  // comes next.
  first = std::move(second);
  EXPECT_EQ(first.ReadByte(), 'b');
  first.Close();
  EXPECT_FALSE(first.IsOpen());
}

}  // namespace
}  // namespace mivo::platform
