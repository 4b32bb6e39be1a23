/*
 * Checks how Surface manages its buffers: capacities are counted in bytes, two per pixel and one
 * per coverage entry, grow when needed and are otherwise reused. A refused reshape or byte
 * assignment leaves size and contents as they were. DropCoverage and Release give up memory, and
 * Release also lets go of the shared pictures and the scratch space a surface holds, leaving it
 * usable again. AssignPixelBytes takes its size from the byte vector it is given.
 */
#include <gtest/gtest.h>

#include <memory>

#include "pixels/Surface.h"
#include "pixels/SurfaceFixtures.h"

namespace mivo {
namespace {

TEST(SurfaceTest, NewSurfaceIsEmptyAndOwnsNothing) {
  const Surface surface;
  EXPECT_EQ(surface.width(), 0);
  EXPECT_EQ(surface.height(), 0);
  EXPECT_EQ(surface.pixelCapacity(), 0u);
  EXPECT_EQ(surface.coverageCapacity(), 0u);
  EXPECT_FALSE(surface.HasPixels());
  EXPECT_TRUE(surface.pixels().empty());
  EXPECT_TRUE(surface.coverage().empty());
}

TEST(SurfaceTest, BuffersGrowButNeverShrink) {
  Surface surface;
  ASSERT_TRUE(surface.Reshape(20, 10, true));
  // 20 × 10 = 200 pixels at 2 bytes each is 400, and the coverage plane takes 200.
  EXPECT_EQ(surface.pixelCapacity(), 400u);
  EXPECT_EQ(surface.coverageCapacity(), 200u);
  const uint16_t* buffer = surface.pixels().data();

  // 5 × 4 = 20 pixels fits in the buffer, so capacity is unchanged.
  ASSERT_TRUE(surface.Reshape(5, 4, true));
  EXPECT_EQ(surface.pixels().size(), 20u);
  EXPECT_EQ(surface.pixelCapacity(), 400u);
  EXPECT_EQ(surface.coverageCapacity(), 200u);
  // 10 × 20 is again 200 pixels, exactly the capacity, so no new buffer is needed.
  ASSERT_TRUE(surface.Reshape(10, 20, true));
  EXPECT_EQ(surface.pixels().data(), buffer) << "a size within the capacity must reuse the buffer";

  // 900 pixels need 1800 bytes; without coverage requested the plane reads as empty.
  ASSERT_TRUE(surface.Reshape(30, 30, false));
  EXPECT_EQ(surface.pixelCapacity(), 1800u);
  EXPECT_FALSE(surface.HasCoverage());
  EXPECT_TRUE(surface.coverage().empty());
}

TEST(SurfaceTest, FailedGrowthLeavesTheSurfaceAsItWas) {
  Surface surface = test::MakeSurface(2, 2, {1, 2, 3, 4}, {5, 6, 7, 8});
  // Negative sides are refused, as are 10^10 pixels and a product that overflows 32 bits.
  const struct { int w, h; } refused[] = {{-1, 4}, {4, -1}, {100000, 100000}, {0x7FFFFFFF, 0x7FFFFFFF}};
  for (const auto& size : refused) {
    EXPECT_FALSE(surface.Reshape(size.w, size.h, true)) << size.w << "x" << size.h;
    EXPECT_EQ(surface.width(), 2);
    EXPECT_EQ(surface.height(), 2);
    EXPECT_EQ(test::PixelsOf(surface), (std::vector<uint16_t>{1, 2, 3, 4}));
    EXPECT_EQ(test::CoverageOf(surface), (std::vector<uint8_t>{5, 6, 7, 8}));
  }
}

TEST(SurfaceTest, DroppedCoveragePlaneComesBackOnRequest) {
  Surface surface;
  ASSERT_TRUE(surface.Reshape(4, 4, true));
  // Dropping frees the plane; a later request for coverage allocates it again at the current size.
  surface.DropCoverage();
  EXPECT_EQ(surface.coverageCapacity(), 0u);
  EXPECT_TRUE(surface.coverage().empty());
  ASSERT_TRUE(surface.Reshape(4, 4, true));
  EXPECT_EQ(surface.coverage().size(), 16u);
}

TEST(SurfaceTest, ReleaseEmptiesTheSurfaceAndLetsGoOfPictures) {
  for (const bool freeBuffers : {false, true}) {
    Surface surface = test::MakeSurface(3, 3, std::vector<uint16_t>(9, 7), std::vector<uint8_t>(9, 32));
    // Use counts show whether the surface still holds a reference after Release.
    auto kept = std::make_shared<int>(1);
    auto aux = std::make_shared<int>(2);
    surface.KeepPicture(kept);
    surface.SetAuxPicture(aux);
    surface.scratch().assign(64, 1);
    surface.Release(freeBuffers);
    EXPECT_EQ(surface.width(), 0);
    EXPECT_EQ(surface.height(), 0);
    EXPECT_EQ(surface.pixelCapacity(), 0u);
    EXPECT_EQ(surface.coverageCapacity(), 0u);
    EXPECT_EQ(kept.use_count(), 1) << "kept picture still held";
    EXPECT_EQ(aux.use_count(), 1) << "auxiliary picture still held";
    EXPECT_TRUE(surface.scratch().empty());
    // Usable again, with fresh capacity bookkeeping.
    ASSERT_TRUE(surface.Reshape(2, 2, false));
    // 2 × 2 pixels × 2 bytes is 8, counted afresh from zero.
    EXPECT_EQ(surface.pixelCapacity(), 8u);
  }
}

TEST(SurfaceTest, AssignPixelBytesNeedsBytesForEveryPixel) {
  Surface surface = test::MakeSurface(1, 1, {9}, {32});
  // Four little-endian pixels plus one spare byte; the capacity becomes the vector's 9 bytes, not
  // 8.
  const std::vector<uint8_t> bytes{1, 0, 2, 0, 3, 0, 4, 0, 0xAA};
  ASSERT_TRUE(surface.AssignPixelBytes(2, 2, bytes));
  EXPECT_EQ(test::PixelsOf(surface), (std::vector<uint16_t>{1, 2, 3, 4}));
  EXPECT_EQ(surface.pixelCapacity(), 9u);
  EXPECT_FALSE(surface.HasCoverage());

  // 3 × 2 needs 12 bytes but only 9 are given, and negative sides are refused; both leave the 2 ×
  // 2 picture in place.
  EXPECT_FALSE(surface.AssignPixelBytes(3, 2, bytes));
  EXPECT_FALSE(surface.AssignPixelBytes(-2, -2, bytes));
  EXPECT_EQ(surface.width(), 2);
  EXPECT_EQ(test::PixelsOf(surface), (std::vector<uint16_t>{1, 2, 3, 4}));
}

}  // namespace
}  // namespace mivo
