#include "ui/FlatFlow.h"

#include <gtest/gtest.h>

#include "FlowFixtures.h"
#include "pixels/SurfaceFixtures.h"

namespace mivo {
namespace {

TEST(TurnCorners, FacingAndTurnedOnEitherSide) {
  // 100 × 64: f = 10, g = 2.
  struct Case {
    int step;
    FlowSide side;
    WarpCorners corners;
  };
  const Case cases[] = {
      {0, FlowSide::kLeft, {0, 0, 95, 0, 0, 62, 95, 62}},
      {0, FlowSide::kRight, {0, 0, 95, 0, 0, 62, 95, 62}},
      {1, FlowSide::kLeft, {0, 0, 90, 0, 0, 60, 90, 60}},
      // Each step the right corners come in by f and the left edge shrinks by g at each end.
      {2, FlowSide::kLeft, {0, 2, 80, 0, 0, 58, 80, 60}},
      {4, FlowSide::kLeft, {0, 6, 60, 0, 0, 54, 60, 60}},
      // The mirror image: the far (right) edge shrinks and comes in.
      {2, FlowSide::kRight, {0, 0, 80, 2, 0, 60, 80, 58}},
      {4, FlowSide::kRight, {0, 0, 60, 6, 0, 60, 60, 54}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TurnCorners(100, 64, c.step, c.side), c.corners) << c.step << " " << static_cast<int>(c.side);
  }
}

// A turned cover stands on its key fill with its reflection under it; around the slanted edge the
// fill stays the key in the reflection too, so nothing of it is drawn.
TEST(TurnCover, WarpsWithReflectionOnTheKeyFill) {
  const Surface cover = test::SolidSurface(100, 64, 0xF800);
  Surface turned;
  ASSERT_TRUE(TurnCover(kRgb565, turned, cover, 4, FlowSide::kLeft));
  EXPECT_EQ(turned.width(), 60);
  EXPECT_EQ(turned.height(), 60 + 61 / 2);
  const uint16_t key = 0x1010;
  EXPECT_EQ(turned.pixels()[0], key);
  EXPECT_EQ(turned.Row(30)[30], 0xF800);
  // The reflection's first row mirrors the row above the bottom edge: cover at the right end,
  // fill at the left end, where the far edge has risen.
  EXPECT_EQ(turned.Row(60)[59], kRgb565.Scale(0xF800, 20));
  EXPECT_EQ(turned.Row(60)[0], key);
  EXPECT_EQ(turned.Row(61)[0], key);
}

class FlatFlowRender : public testing::Test {
 protected:
  // The landscape screen of a 480 × 800 phone turned a quarter: covers of 324 (480 − 156), side
  // strips of 202, the baseline at 407.
  FlatFlowRender() : layout(ComputeLayout(1, 480, 800, false)) {
    display = test::MakeDisplay(480, 800, kRgb565, kRotation90);
    geometry = MakeFlatGeometry(800, 480, layout);
  }
  uint16_t At(int x, int y) { return display.LogicalPixel(x, y); }

  Layout layout;
  Display display;
  FlatGeometry geometry;
  LibraryState library = test::FlowLibrary(9, 324);
  FlatFlow flat;
};

TEST_F(FlatFlowRender, GeometryOfTheLandscapeScreen) {
  EXPECT_EQ(geometry.coverSize, 324);
  EXPECT_EQ(geometry.sideWidth, 202);
  EXPECT_EQ(geometry.baseline, 407);
  EXPECT_FLOAT_EQ(geometry.moveDistance, 101);
}

// At rest the centre faces the viewer in the middle; the neighbours stand turned in the side areas,
// the outer ones half a cover further out.
TEST_F(FlatFlowRender, ADragOfZeroPutsTheCoversAtTheirRestPositions) {
  flat.Render(display, library, SlotAlbumsAround(5, 9), 0, geometry);
  // Facing: 308 × 314 at ((800 − 308) / 2, 407 − 324) (its very first pixel is the warp's key).
  EXPECT_EQ(At(247, 83), test::AlbumColour(5));
  EXPECT_EQ(At(246, 84), test::AlbumColour(5));
  EXPECT_EQ(At(246, 82), 0);
  EXPECT_EQ(At(553, 396), test::AlbumColour(5));
  EXPECT_EQ(At(245, 200), test::AlbumColour(4)) << "the left neighbour is just left of the centre";
  EXPECT_EQ(At(554, 200), test::AlbumColour(6));
  // Left neighbour at step 4: 196 wide, at (324 − 196) / 2 = 64; its near (right) edge full height.
  EXPECT_EQ(At(64, 250), test::AlbumColour(4));
  EXPECT_EQ(At(240, 90), test::AlbumColour(4)) << "its far edge shrinks, the near edge reaches the top";
  // The outer covers, half a cover further out, show where the neighbours leave room.
  EXPECT_EQ(At(10, 250), test::AlbumColour(3));
  EXPECT_EQ(At(790, 250), test::AlbumColour(7));
  // Slots 0 and 6 are not drawn by the flat renderer.
  for (int x = 0; x < 800; x += 7) {
    for (int y = 0; y < 480; y += 7) {
      ASSERT_NE(At(x, y), test::AlbumColour(2));
      ASSERT_NE(At(x, y), test::AlbumColour(8));
    }
  }
  // The reflection under the centre cover, darkened; black under it where nothing stands.
  EXPECT_EQ(At(400, 420), kRgb565.Scale(test::AlbumColour(5), 20));
}

TEST_F(FlatFlowRender, WithTheFirstAlbumCurrentNothingStandsLeftOfIt) {
  flat.Render(display, library, SlotAlbumsAround(1, 9), 0, geometry);
  for (int x = 0; x < 240; x += 3) {
    for (int y = 0; y < 480; y += 3) ASSERT_EQ(At(x, y), 0) << x << "," << y;
  }
  EXPECT_EQ(At(400, 240), test::AlbumColour(1));
}

// A drag of a full move brings the left neighbour to the centre, facing, and sends the centre to
// the right side area.
TEST_F(FlatFlowRender, AFullDragBringsTheNeighbourToTheCentre) {
  flat.Render(display, library, SlotAlbumsAround(5, 9), geometry.moveDistance, geometry);
  EXPECT_EQ(At(247, 83), test::AlbumColour(4));
  EXPECT_EQ(At(553, 300), test::AlbumColour(4));
  EXPECT_EQ(At(700, 250), test::AlbumColour(5));
}

TEST_F(FlatFlowRender, CoversAreWarpedOncePerTurnStepAndReused) {
  flat.Render(display, library, SlotAlbumsAround(5, 9), 0, geometry);
  const uint64_t first = flat.warps();
  EXPECT_EQ(first, 5u);
  flat.Render(display, library, SlotAlbumsAround(5, 9), 0, geometry);
  EXPECT_EQ(flat.warps(), first) << "nothing turned: nothing warped";
  flat.Render(display, library, SlotAlbumsAround(6, 9), 0, geometry);
  EXPECT_EQ(flat.warps(), first + 3) << "after a move: the new outer cover and the two that changed sides";
  // A drag turns the centre and the approaching neighbour to new steps; moving further within a
  // step reuses them.
  const uint64_t before = flat.warps();
  flat.Render(display, library, SlotAlbumsAround(6, 9), geometry.moveDistance * 0.45f, geometry);
  EXPECT_EQ(flat.warps(), before + 2);
  flat.Render(display, library, SlotAlbumsAround(6, 9), geometry.moveDistance * 0.5f, geometry);
  EXPECT_EQ(flat.warps(), before + 2);
}

TEST_F(FlatFlowRender, ArtThatArrivesReplacesTheDefaultCover) {
  library = test::FlowLibrary(9, 324, false);
  flat.Render(display, library, SlotAlbumsAround(5, 9), 0, geometry);
  EXPECT_EQ(At(400, 240), test::AlbumColour(0));
  library.AlbumTable[5].thumbnail = test::SolidSurface(324, 324, test::AlbumColour(5));
  library.AlbumTable[5].artCached = kArtCachedByWorker;
  flat.Render(display, library, SlotAlbumsAround(5, 9), 0, geometry);
  EXPECT_EQ(At(400, 240), test::AlbumColour(5));
}

}  // namespace
}  // namespace mivo
