/*
 * Exercises writing and reading the raw surface file: a 20-byte little-endian header holding
 * width, height, pixel byte count and a 64-bit time split into two 32-bit halves, followed by the
 * pixel bytes. Le32 and Header build the expected bytes independently of the code under test. The
 * tests cover a round trip, the time stamp, refusal of empty surfaces and missing folders, a FIFO
 * that must not block, damaged files that must empty the surface and leave the time untouched, and
 * spare bytes after the pixels.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/Fifo.h"
#include "support/TempDir.h"
#include "pixels/RawSurfaceFile.h"
#include "pixels/SurfaceFixtures.h"

namespace mivo {
namespace {

using test::PixelsOf;

// Least significant byte first: 0x01020304 becomes 04 03 02 01.
std::string Le32(uint32_t value) {
  std::string bytes;
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(value >> (8 * i)));
  return bytes;
}

// The low half of the time comes first; a negative width is cast, so -2 is written as 0xFFFFFFFE.
std::string Header(int32_t width, int32_t height, uint32_t pixelBytes, uint64_t time = 0) {
  return Le32(static_cast<uint32_t>(width)) + Le32(static_cast<uint32_t>(height)) + Le32(pixelBytes) +
         Le32(static_cast<uint32_t>(time)) + Le32(static_cast<uint32_t>(time >> 32));
}

TEST(RawSurfaceFileTest, SaveWritesHeaderAndTheWholePixelBuffer) {
  test::TempDir dir;
  Surface surface;
  ASSERT_TRUE(surface.Reshape(3, 1, false));  // capacity 6 bytes
  // Shrinking from 3 × 1 keeps the 6-byte buffer, and the saved byte count is that capacity rather
  // than width × height × 2.
  ASSERT_TRUE(surface.Reshape(2, 1, true));
  surface.pixels()[0] = 0x1234;
  surface.pixels()[1] = 0xABCD;
  const uint64_t time = 0x01C9EDB3'12345678;
  ASSERT_TRUE(SaveRaw(surface, dir / "mivo3.tag", time));
  const std::string bytes = test::ReadFile(dir / "mivo3.tag");
  // 20 header bytes plus the 6 buffer bytes, including the unused third pixel.
  ASSERT_EQ(bytes.size(), 26u);
  EXPECT_EQ(bytes.substr(0, 20), Header(2, 1, 6, time));
  EXPECT_EQ(bytes.substr(20, 4), std::string("\x34\x12\xCD\xAB", 4));

  // The target starts with coverage so the load can be seen to drop it.
  Surface loaded = test::MakeSurface(1, 1, {9}, {32});
  uint64_t loadedTime = 0;
  ASSERT_TRUE(LoadRaw(loaded, dir / "mivo3.tag", loadedTime));
  EXPECT_EQ(loaded.width(), 2);
  EXPECT_EQ(loaded.height(), 1);
  // The loaded buffer is sized from the header's byte count, 6, not from the 4 bytes the 2 × 1
  // picture needs.
  EXPECT_EQ(loaded.pixelCapacity(), 6u);
  EXPECT_EQ(PixelsOf(loaded), (std::vector<uint16_t>{0x1234, 0xABCD}));
  EXPECT_FALSE(loaded.HasCoverage());
  EXPECT_EQ(loadedTime, time);
}

TEST(RawSurfaceFileTest, SaveStampsTheLocalTimeAndRefusesAnEmptySurface) {
  test::TempDir dir;
  const uint64_t before = LocalFileTimeNow();
  ASSERT_TRUE(SaveRaw(test::NumberedSurface(2, 2), dir / "a.tag"));
  uint64_t time = 0;
  Surface loaded;
  ASSERT_TRUE(LoadRaw(loaded, dir / "a.tag", time));
  EXPECT_GE(time, before);
  // Times are counted in ticks of 100 ns, so one hour is 3600 × 10'000'000 ticks.
  EXPECT_LT(time - before, uint64_t{3600} * 10'000'000) << "an hour away from the moment of writing";

  EXPECT_FALSE(SaveRaw(Surface{}, dir / "b.tag"));
  EXPECT_FALSE(std::filesystem::exists(dir / "b.tag"));
  EXPECT_FALSE(SaveRaw(loaded, dir / "missing folder" / "c.tag"));

  // Emptied, it keeps its buffer but has nothing to store.
  loaded.MarkEmpty();
  ASSERT_GT(loaded.pixelCapacity(), 0u);
  EXPECT_FALSE(SaveRaw(loaded, dir / "d.tag"));
  EXPECT_FALSE(std::filesystem::exists(dir / "d.tag"));
}

TEST(RawSurfaceFileTest, AFifoInPlaceOfTheFileFailsWithoutWaiting) {
  test::TempDir dir;
  // A FIFO replaces the file and no writer is ever opened on it; the load must return false
  // without waiting and still empty the surface.
  test::MakeFifo(dir / "mivo3.tag");
  Surface loaded = test::NumberedSurface(2, 2);
  uint64_t time = 0;
  EXPECT_TRUE(test::EndsWithoutTheOtherEnd({dir / "mivo3.tag"},
                                           [&] { EXPECT_FALSE(LoadRaw(loaded, dir / "mivo3.tag", time)); }));
  EXPECT_EQ(loaded.width(), 0);
}

TEST(RawSurfaceFileTest, DamagedFilesLeaveAnEmptySurfaceAndFail) {
  const std::string fourPixels(8, '\x11');
  struct Case {
    std::string name;
    std::string bytes;
  };
  // Each case has to fail: 19 bytes is one short of the header; 7 bytes fall short of the 8
  // promised; 3 × 2 pixels need 12 bytes but only 8 are promised; -2 × -2 multiplies to a positive
  // 4 yet is rejected; 0xFFFFFFFF bytes can never be allocated.
  const Case cases[] = {
      {"empty", ""},
      {"short header", Header(2, 2, 8).substr(0, 19)},
      {"fewer pixel bytes than promised", Header(2, 2, 8) + fourPixels.substr(0, 7)},
      {"picture larger than its pixel bytes", Header(3, 2, 8) + fourPixels},
      {"negative width", Header(-2, -2, 8) + fourPixels},
      {"count beyond any memory", Header(2, 2, 0xFFFFFFFF) + fourPixels},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    test::WriteFile(dir / "damaged.tag", c.bytes);
    Surface surface = test::MakeSurface(2, 1, {5, 6}, {32, 32});
    // 77 is a marker: a failed load must not write the time.
    uint64_t time = 77;
    EXPECT_FALSE(LoadRaw(surface, dir / "damaged.tag", time)) << c.name;
    EXPECT_EQ(surface.width(), 0) << c.name;
    EXPECT_EQ(surface.height(), 0) << c.name;
    EXPECT_EQ(time, 77u) << c.name;
  }
  Surface surface = test::NumberedSurface(2, 2);
  uint64_t time = 0;
  EXPECT_FALSE(LoadRaw(surface, dir / "no such file.tag", time));
  EXPECT_FALSE(surface.HasPixels());
}

TEST(RawSurfaceFileTest, SpareBytesAfterThePixelsAreIgnored) {
  // A 1 × 2 picture with 4 pixel bytes and time 5, followed by text the parser must ignore.
  const std::string text = Header(1, 2, 4, 5) + std::string("\x01\x00\x02\x00", 4) + "trailing";
  const std::vector<uint8_t> bytes(text.begin(), text.end());
  Surface surface;
  uint64_t time = 0;
  ASSERT_TRUE(ParseRawSurface(bytes, surface, time));
  EXPECT_EQ(PixelsOf(surface), (std::vector<uint16_t>{1, 2}));
  EXPECT_EQ(time, 5u);
}

}  // namespace
}  // namespace mivo
