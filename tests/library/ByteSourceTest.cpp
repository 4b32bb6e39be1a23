#include "library/ByteSource.h"

#include <gtest/gtest.h>

#include "TagFixture.h"

namespace mivo {
namespace {

// The file source caches a block of the file for small reads; every mix of small, large,
// overlapping and out-of-range reads must give exactly the file's bytes.
TEST(FileSource, ReadsMatchTheFileWhereverTheyFall) {
  test::Bytes bytes(10000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
  test::TempDir folder;
  test::WriteFile(folder / "data", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  platform::BufferedFile file = platform::BufferedFile::Open(folder / "data", "rb");
  ASSERT_TRUE(file.IsOpen());
  FileSource source(file);
  MemorySource memory(bytes);
  ASSERT_EQ(source.Size(), bytes.size());

  const std::pair<uint64_t, size_t> reads[] = {
      {0, 10},    {5, 100},    {4000, 200},  {4090, 20},  {9990, 20}, {100, 5000},
      {4095, 2},  {8000, 4096}, {9999, 1},   {10000, 4},  {20000, 4}, {3, 9997},
  };
  for (auto [offset, size] : reads) {
    std::vector<uint8_t> fromFile(size, 0xAA), fromMemory(size, 0xAA);
    size_t fileCount = source.ReadAt(offset, fromFile);
    size_t memoryCount = memory.ReadAt(offset, fromMemory);
    EXPECT_EQ(fileCount, memoryCount) << offset << "+" << size;
    EXPECT_EQ(fromFile, fromMemory) << offset << "+" << size;
  }
  EXPECT_TRUE(source.ReadExactly(9990, 11).empty());
  EXPECT_EQ(source.ReadExactly(9990, 10).size(), 10u);
}

}  // namespace
}  // namespace mivo
