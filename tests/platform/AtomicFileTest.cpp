#include "platform/AtomicFile.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace mivo::platform {
namespace {

TEST(AtomicFile, ReplacesWholeFileAndLeavesNoTemporary) {
  test::TempDir dir;
  auto target = dir / "a.bin";
  test::WriteFile(target, "old contents");
  ASSERT_TRUE(ReplaceFileAtomically(target, std::string_view("new")));
  EXPECT_EQ(test::ReadFile(target), "new");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(AtomicFile, UncommittedWriterLeavesOldFile) {
  test::TempDir dir;
  auto target = dir / "a.bin";
  test::WriteFile(target, "old");
  {
    AtomicFileWriter writer(target);
    ASSERT_TRUE(writer.Write(std::string_view("half written")));
  }
  EXPECT_EQ(test::ReadFile(target), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(AtomicFile, MissingFolderFailsWithoutCreatingAnything) {
  test::TempDir dir;
  EXPECT_FALSE(ReplaceFileAtomically(dir / "no" / "such" / "file", std::string_view("x")));
  EXPECT_FALSE(std::filesystem::exists(dir / "no"));
}

}  // namespace
}  // namespace mivo::platform
