#include "ui/AlbumFlowGl.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "FlowFixtures.h"
#include "pixels/SurfaceFixtures.h"
#include "platform/MesaGles.h"
#include "ui/FlowCardRenderer.h"

namespace mivo {
namespace {

using platform::GlCapability;
using platform::GlFace;
using test::GlCall;
using test::Placement;

constexpr GlFixed kOne = platform::kGlOne;
constexpr int kCover = 128;

class AlbumFlowGlTest : public testing::Test {
 protected:
  void Init(int width, int height, PixelFormat format = kRgb565) {
    ASSERT_TRUE(gl.InitGL(std::make_unique<test::RecordingGles>(calls), width, height, format));
    display = test::MakeDisplay(width, height, format);
    calls.clear();
  }
  // One frame of the row around `current` at `offset`, as the flow draws it.
  void Frame(int current, float offset) {
    gl.UploadSlots(library, SlotAlbumsAround(current, library.TableAlbumCount()));
    calls.clear();
    RenderGlParams params;
    params.offset = offset;
    ASSERT_TRUE(gl.RenderGL(display, params));
  }

  std::vector<GlCall> calls;
  AlbumFlowGl gl;
  Display display;
  LibraryState library = test::FlowLibrary(9, kCover);
};

TEST_F(AlbumFlowGlTest, SetUpTakesEveryStepInOrder) {
  ASSERT_TRUE(gl.InitGL(std::make_unique<test::RecordingGles>(calls), 480, 800, kRgb565));
  // tan(22.5°) = 0.41421 and the aspect 480 / 800, in 16.16.
  const std::vector<GlCall> expected = {
      {"ClearColour", {0, 0, 0, kOne}},
      {"ShadeModel", {static_cast<int>(platform::GlShading::kFlat)}},
      {"Enable", {static_cast<int>(GlCapability::kDepthTest)}},
      {"Enable", {static_cast<int>(GlCapability::kCullFace)}},
      {"Enable", {static_cast<int>(GlCapability::kTexture2D)}},
      {"ShadeModel", {static_cast<int>(platform::GlShading::kSmooth)}},
      {"Viewport", {0, 0, 480, 800}},
      {"MatrixMode", {static_cast<int>(platform::GlMatrixMode::kProjection)}},
      {"LoadIdentity", {}},
      {"Frustum", {-16287, 16287, -27145, 27145, kOne, 100 * kOne}},
      {"MatrixMode", {static_cast<int>(platform::GlMatrixMode::kModelView)}},
      {"GenTextures", {}},
      {"Clear", {}},
      {"Flush", {}},
  };
  EXPECT_EQ(calls, expected);
  EXPECT_TRUE(gl.available());
}

TEST_F(AlbumFlowGlTest, AContextWithoutTextureNamesLeavesOpenGlOff) {
  auto context = std::make_unique<test::RecordingGles>(calls);
  context->givesNames = false;
  EXPECT_FALSE(gl.InitGL(std::move(context), 480, 800, kRgb565));
  EXPECT_FALSE(gl.available());
  EXPECT_FALSE(gl.InitGL(nullptr, 480, 800, kRgb565));
}

TEST(AlbumFlowGlEye, DistanceFollowsTheScreenSize) {
  struct Case {
    int width, height;
    float eye;
  };
  for (const Case c : {Case{480, 800, -19}, Case{800, 480, -19}, Case{480, 640, -15}, Case{240, 320, -15}}) {
    std::vector<GlCall> calls;
    AlbumFlowGl gl;
    ASSERT_TRUE(gl.InitGL(std::make_unique<test::RecordingGles>(calls), c.width, c.height, kRgb565));
    EXPECT_EQ(gl.eyeDistance(), c.eye) << c.width << "x" << c.height;
  }
}

// Drag 0: the six side covers at the table's x positions turned 260° and 100°, the centre last,
// facing (180°), pushed forward by u = 0.6 × 15.
TEST_F(AlbumFlowGlTest, ADragOfZeroStandsTheSevenCoversAtTheTablePositions) {
  Init(480, 800);
  Frame(5, 0);
  const GlFixed u = 589824;
  const std::vector<Placement> expected = {
      {-18 * kOne, 0, 0, 260 * kOne}, {-14 * kOne, 0, 0, 260 * kOne}, {-10 * kOne, 0, 0, 260 * kOne},
      {10 * kOne, 0, 0, 100 * kOne},  {14 * kOne, 0, 0, 100 * kOne},  {18 * kOne, 0, 0, 100 * kOne},
      {0, 0, u, 180 * kOne},
  };
  EXPECT_EQ(test::Placements(calls), expected);
  // Every cover has its reflection: a black backing and the blended mirror image, then the cover.
  EXPECT_EQ(test::CountCalls(calls, "DrawStrip"), 21u);
  EXPECT_EQ(test::CountCalls(calls, "BlendSourceAlpha"), 7u);
  // The whole row at the eye distance, read back into the back buffer.
  const auto eye = std::find(calls.begin(), calls.end(), GlCall{"Translate", {0, 0, -19 * kOne}});
  EXPECT_NE(eye, calls.end());
  EXPECT_EQ(calls.back(), (GlCall{"Clear", {}}));
  EXPECT_EQ(calls[calls.size() - 2], (GlCall{"ReadPixels", {480, 800}}));
}

TEST_F(AlbumFlowGlTest, WithTheFirstAlbumCurrentTheLeftSlotsStayEmpty) {
  Init(480, 800);
  Frame(1, 0);
  const std::vector<Placement> placements = test::Placements(calls);
  ASSERT_EQ(placements.size(), 4u);
  for (size_t i = 0; i < 3; ++i) EXPECT_GT(placements[i].x, 0) << i;
  EXPECT_EQ(placements[3].angle, 180 * kOne);
}

// Drag 2: o = trunc(2 × 0.6 × 65536) / 2 = 39321, D = trunc(2.5 o) = 98302, E = 4 o = 157284. The
// left neighbour comes D closer and E forward, turned back by drag × 10°; the centre moves D and
// goes back by |E|.
TEST_F(AlbumFlowGlTest, TheNeighbourTheDragBringsTowardsTheCentreTurnsAndComesForward) {
  Init(480, 800);
  Frame(5, 2);
  const std::vector<Placement> placements = test::Placements(calls);
  ASSERT_EQ(placements.size(), 7u);
  EXPECT_EQ(placements[2], (Placement{-10 * kOne + 98302, 0, 157284, 240 * kOne}));
  EXPECT_EQ(placements[3], (Placement{10 * kOne, 0, 0, 100 * kOne})) << "the right neighbour stays";
  EXPECT_EQ(placements[6], (Placement{98302, 0, 589824 - 157284, 160 * kOne}));
  EXPECT_NE(std::find(calls.begin(), calls.end(), GlCall{"Translate", {39321, 0, -19 * kOne}}), calls.end());

  Frame(5, -2);
  const std::vector<Placement> back = test::Placements(calls);
  EXPECT_EQ(back[2], (Placement{-10 * kOne, 0, 0, 260 * kOne}));
  EXPECT_EQ(back[3], (Placement{10 * kOne - 98302, 0, 157284, 120 * kOne}));
}

// A cover narrower than it is high stands on the baseline: its quad is scaled and lifted by
// (1 − sy) × 5.
TEST_F(AlbumFlowGlTest, ANonSquareCoverIsScaledAndLifted) {
  Init(480, 800);
  library.AlbumTable[4].scaleX = 1.0f;
  library.AlbumTable[4].scaleY = 0.5f;
  Frame(5, 0);
  const std::vector<Placement> placements = test::Placements(calls);
  EXPECT_EQ(placements[2].y, 5 * kOne / 2);
  EXPECT_NE(std::find(calls.begin(), calls.end(), GlCall{"Scale", {kOne, kOne / 2, kOne}}), calls.end());
}

TEST_F(AlbumFlowGlTest, TexturesAreUploadedOnlyForAlbumsNewToTheRow) {
  Init(480, 800);
  gl.UploadSlots(library, SlotAlbumsAround(5, 9));
  EXPECT_EQ(gl.uploads(), 7u);
  gl.UploadSlots(library, SlotAlbumsAround(5, 9));
  EXPECT_EQ(gl.uploads(), 7u) << "nothing changed";
  gl.UploadSlots(library, SlotAlbumsAround(6, 9));
  EXPECT_EQ(gl.uploads(), 8u) << "a move brings one new album";
  gl.UploadSlots(library, SlotAlbumsAround(5, 9));
  EXPECT_EQ(gl.uploads(), 9u);
  // Each slot binds the texture that holds its own album's picture.
  calls.clear();
  RenderGlParams params;
  ASSERT_TRUE(gl.RenderGL(display, params));
  std::vector<int64_t> bound;
  for (const GlCall& call : calls) {
    if (call.name == "BindTexture") bound.push_back(call.args[0]);
  }
  std::sort(bound.begin(), bound.end());
  EXPECT_EQ(std::unique(bound.begin(), bound.end()), bound.end()) << "seven different textures";
}

TEST_F(AlbumFlowGlTest, AlbumArtArrivingReplacesTheDefaultCover) {
  library = test::FlowLibrary(9, kCover, false);
  Init(480, 800);
  gl.UploadSlots(library, SlotAlbumsAround(5, 9));
  const uint64_t before = gl.uploads();
  // Every slot shows the default cover until its art is in.
  EXPECT_TRUE(std::all_of(calls.begin(), calls.end(), [](const GlCall& c) {
    return c.name != "UploadTexture" || c.args[3] == test::AlbumColour(0);
  }));
  library.AlbumTable[5].thumbnail = test::SolidSurface(kCover, kCover, test::AlbumColour(5));
  library.AlbumTable[5].artCached = kArtCachedByWorker;
  calls.clear();
  gl.UploadSlots(library, SlotAlbumsAround(5, 9));
  EXPECT_EQ(gl.uploads(), before + 1);
  ASSERT_EQ(test::CountCalls(calls, "UploadTexture"), 1u);
  EXPECT_EQ(calls[0].args[3], test::AlbumColour(5));
}

TEST_F(AlbumFlowGlTest, TheReadBackFollowsTheScreensPixelFormat) {
  Init(48, 80, kRgb555);
  Frame(5, 0);
  EXPECT_EQ(display.backBuffer()[0], 0x7C00) << "RGB565 red as RGB555";
  // Textures go up as RGB565 from the screen's RGB555 pictures.
  library.AlbumTable[5].thumbnail = test::SolidSurface(4, 4, 0x7C00);
  library.AlbumTable[5].artCached = kArtCachedNow;
  calls.clear();
  gl.ForgetTextures();
  gl.UploadSlot(library, 5, kCentreSlot);
  ASSERT_EQ(test::CountCalls(calls, "UploadTexture"), 1u);
  EXPECT_EQ(calls[0].args[3], 0xF800);
}

TEST_F(AlbumFlowGlTest, AFrameThatDoesNotFitTheBackBufferIsNotReadBack) {
  Init(480, 800);
  display = test::MakeDisplay(800, 480);
  gl.UploadSlots(library, SlotAlbumsAround(5, 9));
  EXPECT_FALSE(gl.RenderGL(display, RenderGlParams{}));
  EXPECT_EQ(test::CountCalls(calls, "ReadPixels"), 0u);
}

// Presenting turns the row the other way about the view axis, flips it and swaps the culled faces.
TEST_F(AlbumFlowGlTest, APresentedFrameIsFlippedAndSwapped) {
  Init(480, 800);
  gl.UploadSlots(library, SlotAlbumsAround(5, 9));
  calls.clear();
  RenderGlParams params;
  params.present = true;
  params.zRotation = 90;
  ASSERT_TRUE(gl.RenderGL(display, params));
  const std::vector<GlCall> start(calls.begin(), calls.begin() + 6);
  const std::vector<GlCall> expected = {{"LoadIdentity", {}},
                                        {"EnableArrays", {}},
                                        {"Rotate", {270 * kOne, 0, 0, kOne}},
                                        {"Translate", {0, 0, -19 * kOne}},
                                        {"Scale", {kOne, -kOne, kOne}},
                                        {"CullFace", {static_cast<int>(GlFace::kFront)}}};
  EXPECT_EQ(start, expected);
  EXPECT_EQ(test::CountCalls(calls, "SwapBuffers"), 1u);
  EXPECT_EQ(test::CountCalls(calls, "ReadPixels"), 0u);
}

TEST(AlbumFlowGlRotation, TheRowTurnsWithTheDisplay) {
  EXPECT_EQ(FlowZRotation(kRotation0), 0);
  EXPECT_EQ(FlowZRotation(kRotation90), 270);
  EXPECT_EQ(FlowZRotation(kRotation270), 90);
  EXPECT_EQ(FlowZRotation(kRotation180), 0);
}

// ---- Drawn by Mesa ----

// The bounding box of the pixels of one colour in a w × h frame; empty (right < left) without any.
struct Box {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
};
Box BoxOf(const Display& display, uint16_t colour) {
  Box box;
  const auto pixels = display.backBuffer();
  for (int y = 0; y < display.physicalHeight(); ++y) {
    for (int x = 0; x < display.physicalWidth(); ++x) {
      if (pixels[static_cast<size_t>(y) * display.physicalWidth() + x] != colour) continue;
      box.left = std::min(box.left, x), box.right = std::max(box.right, x);
      box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

class AlbumFlowGlMesaTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    std::unique_ptr<platform::Gles> context = platform::OpenMesaGles(480, 800, error);
    ASSERT_NE(context, nullptr) << error;
    ASSERT_TRUE(gl.InitGL(std::move(context), 480, 800, kRgb565));
    display = test::MakeDisplay(480, 800);
  }
  void Draw(int current, float offset, int zRotation = 0) {
    gl.UploadSlots(library, SlotAlbumsAround(current, library.TableAlbumCount()));
    RenderGlParams params;
    params.offset = offset;
    params.zRotation = zRotation;
    ASSERT_TRUE(gl.RenderGL(display, params));
  }

  AlbumFlowGl gl;
  Display display;
  LibraryState library = test::FlowLibrary(9, kCover);
};

// Upright: the centre cover faces the viewer in the middle of the screen at the size the flow gives
// it; its neighbours stand beside it; its reflection lies below it, darker.
TEST_F(AlbumFlowGlMesaTest, TheCentreCoverFacesTheViewerInTheMiddle) {
  Draw(5, 0);
  const Box centre = BoxOf(display, test::AlbumColour(5));
  const int size = GlCentreCoverSize(gl);
  EXPECT_NEAR(centre.right - centre.left + 1, size, 3);
  EXPECT_NEAR(centre.bottom - centre.top + 1, size, 3);
  EXPECT_NEAR((centre.left + centre.right) / 2, 240, 2);
  EXPECT_NEAR((centre.top + centre.bottom) / 2, 400, 2);
  const Box left = BoxOf(display, test::AlbumColour(4));
  ASSERT_GE(left.right, left.left) << "the left neighbour shows";
  EXPECT_LT(left.left, centre.left);
  const Box right = BoxOf(display, test::AlbumColour(6));
  ASSERT_GE(right.right, right.left);
  EXPECT_GT(right.right, centre.right);
  // Under the centre cover: its mirror image at 0.6 over black.
  const uint16_t below = display.backBuffer()[static_cast<size_t>(centre.bottom + 20) * 480 + 240];
  EXPECT_NE(below, 0);
  EXPECT_NE(below, test::AlbumColour(5));
}

TEST_F(AlbumFlowGlMesaTest, NothingIsDrawnLeftOfTheFirstAlbum) {
  Draw(1, 0);
  const Box centre = BoxOf(display, test::AlbumColour(1));
  ASSERT_GE(centre.right, centre.left);
  for (int y = 0; y < 800; y += 4) {
    for (int x = 0; x < centre.left - 4; ++x) ASSERT_EQ(display.backBuffer()[static_cast<size_t>(y) * 480 + x], 0)
        << x << "," << y;
  }
}

// A drag of a full move (8) brings the left neighbour exactly where the centre stood, facing.
TEST_F(AlbumFlowGlMesaTest, AFullDragBringsTheNeighbourToTheCentre) {
  Draw(5, 0);
  const Box before = BoxOf(display, test::AlbumColour(5));
  Draw(5, 8);
  const Box neighbour = BoxOf(display, test::AlbumColour(4));
  EXPECT_NEAR(neighbour.left, before.left, 3);
  EXPECT_NEAR(neighbour.right, before.right, 3);
  EXPECT_NEAR(neighbour.top, before.top, 3);
}

// Sideways (rotation code 1) the row runs along the physical screen's long side.
TEST_F(AlbumFlowGlMesaTest, TheRowTurnsWithTheDisplay) {
  Draw(5, 0, FlowZRotation(kRotation90));
  const Box centre = BoxOf(display, test::AlbumColour(5));
  const Box left = BoxOf(display, test::AlbumColour(4));
  EXPECT_NEAR((centre.top + centre.bottom) / 2, 400, 2);
  ASSERT_GE(left.right, left.left);
  EXPECT_GT(left.top, centre.bottom - 40) << "logical left is physically down on a code-1 screen";
}

// ---- The Now Playing screen's card turn, drawn by Mesa ----

// A face whose top half is red and bottom half blue, the logical screen's size.
Surface TwoColourFace(int width, int height) {
  Surface face = test::SolidSurface(width, height, 0xF800);
  for (int y = height / 2; y < height; ++y) std::fill_n(face.Row(y), width, uint16_t{0x001F});
  return face;
}

// Whether the logical pixel is mostly red or mostly blue (the texture's filtering blurs the seam).
bool Reddish(uint16_t p) { return (p >> 11) >= 24 && (p & 0x1F) < 8; }
bool Bluish(uint16_t p) { return (p & 0x1F) >= 24 && (p >> 11) < 8; }

// The lit rows of a logical column (from the first to the last pixel that is not black).
int LitHeight(Display& display, int x) {
  int top = -1, bottom = -1;
  for (int y = 0; y < display.logicalHeight(); ++y) {
    if (display.LogicalPixel(x, y) == 0) continue;
    if (top < 0) top = y;
    bottom = y;
  }
  return top < 0 ? 0 : bottom - top + 1;
}

class FlowCardMesaTest : public AlbumFlowGlMesaTest {
 protected:
  void Turn(int rotation) {
    display.SetRotation(rotation);
    const Surface face = TwoColourFace(display.logicalWidth(), display.logicalHeight());
    ASSERT_TRUE(card.UploadCard(face, 512, 1024));
  }
  FlowCardRenderer card{gl};
};

// At full size the card covers the logical screen the right way up, upright and sideways alike.
TEST_F(FlowCardMesaTest, AtFullSizeTheCardIsTheScreen) {
  for (int rotation : {kRotation0, kRotation90, kRotation270}) {
    Turn(rotation);
    ASSERT_TRUE(card.RenderCard(display, 0, 1));
    const int w = display.logicalWidth(), h = display.logicalHeight();
    for (auto [x, y] : {std::pair{4, 4}, {w - 5, 4}, {w / 2, h / 4}}) {
      EXPECT_TRUE(Reddish(display.LogicalPixel(x, y))) << rotation << ": " << x << "," << y;
    }
    for (auto [x, y] : {std::pair{4, h - 5}, {w - 5, h - 5}, {w / 2, 3 * h / 4}}) {
      EXPECT_TRUE(Bluish(display.LogicalPixel(x, y))) << rotation << ": " << x << "," << y;
    }
  }
}

// Shrunk, it leaves a black border; turned by a positive angle its right edge goes away from the
// viewer (shorter than the left one) and its width narrows.
TEST_F(FlowCardMesaTest, TheCardShrinksAndTurnsAboutItsVerticalAxis) {
  Turn(kRotation0);
  ASSERT_TRUE(card.RenderCard(display, 0, 0.9));
  EXPECT_EQ(display.LogicalPixel(4, 4), 0);
  EXPECT_TRUE(Reddish(display.LogicalPixel(240, 200)));
  ASSERT_TRUE(card.RenderCard(display, 54, 0.9));
  int left = 0, right = 479;
  while (left < 480 && LitHeight(display, left) == 0) ++left;
  while (right >= 0 && LitHeight(display, right) == 0) --right;
  ASSERT_LT(left, right);
  EXPECT_LT(right - left, 480 * 0.9 * 0.7) << "cos 54° narrows it";
  EXPECT_GT(LitHeight(display, left + 2), LitHeight(display, right - 2) + 20) << "the right edge is further away";
  ASSERT_TRUE(card.RenderCard(display, -54, 0.9));
  left = 0, right = 479;
  while (left < 480 && LitHeight(display, left) == 0) ++left;
  while (right >= 0 && LitHeight(display, right) == 0) --right;
  EXPECT_LT(LitHeight(display, left + 2) + 20, LitHeight(display, right - 2)) << "the other way, the left edge";
}

// The card goes up as slot 3's texture; the row takes its own picture back there next time.
TEST_F(AlbumFlowGlTest, TheCardBorrowsTheCentreSlotUntilTheRowIsDrawnAgain) {
  Init(480, 800);
  Frame(5, 0);
  const uint64_t before = gl.uploads();
  FlowCardRenderer card{gl};
  ASSERT_TRUE(card.UploadCard(test::SolidSurface(480, 800, 0x1234), 512, 1024));
  EXPECT_EQ(gl.uploads(), before + 1);
  Frame(5, 0);
  EXPECT_EQ(gl.uploads(), before + 2) << "only the centre goes up again";
  EXPECT_EQ(gl.slotAlbum(kCentreSlot), 5);
}

TEST(FlowCard, WithoutOpenGlThereIsNoCard) {
  AlbumFlowGl gl;
  FlowCardRenderer card{gl};
  Display display = test::MakeDisplay(48, 80);
  EXPECT_FALSE(card.available());
  EXPECT_FALSE(card.UploadCard(test::SolidSurface(48, 80, 1), 64, 128));
  EXPECT_FALSE(card.RenderCard(display, 0, 1));
}

}  // namespace
}  // namespace mivo
