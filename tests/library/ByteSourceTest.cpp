#include "library/ByteSource.h"

#include <gtest/gtest.h>

#include "TagFixture.h"

namespace mivo {
namespace {

// The file source caches a block of the file for small reads; every mix of small, large,
// overlapping and out-of-range reads must give exactly the file's bytes.
TEST(FileSource, ReadsMatchTheFileWhereverTheyFall) {
  test::Bytes bytes(40000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
  test::TempDir folder;
  test::WriteFile(folder / "data", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  platform::BufferedFile file = platform::BufferedFile::Open(folder / "data", "rb");
  ASSERT_TRUE(file.IsOpen());
  FileSource source(file);
  MemorySource memory(bytes);
  ASSERT_EQ(source.Size(), bytes.size());

  // Blocks hold 16 KB; the reads straddle their edges, jump between the start and the end, and
  // run past the end of the file.
  const std::pair<uint64_t, size_t> reads[] = {
      {0, 10},      {5, 100},   {39990, 20}, {16380, 20}, {20, 30},   {100, 20000}, {16383, 2},
      {30000, 16384}, {39999, 1}, {40000, 4},  {50000, 4},  {3, 39997}, {24000, 100}, {1000, 10},
      {38000, 3000}, {8, 8},
  };
  for (auto [offset, size] : reads) {
    std::vector<uint8_t> fromFile(size, 0xAA), fromMemory(size, 0xAA);
    size_t fileCount = source.ReadAt(offset, fromFile);
    size_t memoryCount = memory.ReadAt(offset, fromMemory);
    EXPECT_EQ(fileCount, memoryCount) << offset << "+" << size;
    EXPECT_EQ(fromFile, fromMemory) << offset << "+" << size;
  }
  EXPECT_TRUE(source.ReadExactly(39990, 11).empty());
  EXPECT_EQ(source.ReadExactly(39990, 10).size(), 10u);
}

}  // namespace
}  // namespace mivo
