#include "ui/AlbumFlow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "FlowFixtures.h"
#include "pixels/SurfaceFixtures.h"
#include "platform/MesaGles.h"
#include "support/LogCapture.h"

namespace mivo {
namespace {

using test::GlCall;

// The landscape screen of a 480 × 800 phone turned a quarter, flat or with recorded OpenGL calls.
class AlbumFlowTest : public testing::Test {
 protected:
  AlbumFlowTest() : layout(ComputeLayout(1, 480, 800, false)) {
    display = test::MakeDisplay(480, 800, kRgb565, kRotation90);
    display.SetPresenter([this](const Display&) {
      ++presented;
      presentTicks.push_back(clock.TickCount());
      return true;
    });
  }
  AlbumFlowContext Context() { return {display, library, layout, gl, clock, host}; }
  void UseRecordedOpenGl() {
    ASSERT_TRUE(gl.InitGL(std::make_unique<test::RecordingGles>(calls), 480, 800, kRgb565));
    layout = ComputeLayout(1, 480, 800, true);
    calls.clear();
  }
  std::vector<float> RenderedOffsets() {
    std::vector<float> offsets;
    for (size_t i = 0; i + 2 < calls.size(); ++i) {
      // Each frame starts with LoadIdentity, EnableArrays, the z rotation and the row's translation.
      if (calls[i].name == "LoadIdentity" && calls[i + 1].name == "EnableArrays") {
        const GlCall& translate = calls[i + 3];
        offsets.push_back(std::round(static_cast<float>(translate.args[0]) * 2 / 65536 / kFlowScale));
      }
    }
    return offsets;
  }

  platform::ManualClock clock;
  Layout layout;
  Display display;
  int presented = 0;
  std::vector<uint32_t> presentTicks;
  LibraryState library = test::FlowLibrary(9, 128);
  std::vector<GlCall> calls;
  AlbumFlowGl gl;
  test::RecordingFlowHost host{display, clock};
  AlbumFlowState state;
};

TEST_F(AlbumFlowTest, EntersAtThePlayingAlbumOrTheFirst) {
  AlbumFlowContext context = Context();
  EnterAlbumFlow(state, context, 4);
  EXPECT_EQ(state.current, 4);
  EnterAlbumFlow(state, context, 0);
  EXPECT_EQ(state.current, 1) << "nothing plays";
  EnterAlbumFlow(state, context, 12);
  EXPECT_EQ(state.current, 1) << "a folder the table does not hold";
  library = LibraryState{};
  EnterAlbumFlow(state, context, 3);
  EXPECT_EQ(state.current, 0) << "no albums";
}

TEST_F(AlbumFlowTest, WithTheFirstAlbumCurrentAMoveToThePreviousDoesNothing) {
  test::LogCapture log(clock);
  ProcessLog().SetDebugOn(true);
  AlbumFlowContext context = Context();
  EnterAlbumFlow(state, context, 1);
  EXPECT_FALSE(MoveToPrevious(state, context, false));
  EXPECT_EQ(state.current, 1);
  EXPECT_EQ(presented, 0);
  EXPECT_TRUE(host.events.empty()) << "the list timer is left alone";
  EXPECT_TRUE(MoveToNext(state, context, false));
  EXPECT_EQ(state.current, 2);
  EnterAlbumFlow(state, context, 9);
  EXPECT_FALSE(MoveToNext(state, context, true));
  const std::vector<std::string> expected = {"Move2PrevAlbumFlow C=1 M=0", "Move2NextAlbumFlow C=1 M=0",
                                             "Move2NextAlbumFlow C=9 M=1"};
  EXPECT_EQ(log.Messages(), expected);
  ProcessLog().SetDebugOn(false);
}

// Flat: four frames of the move, then the new centre turns to face the viewer in four more, each
// with the overlay and presented, at least 33 ms apart; the list timer stops for it and starts again.
TEST_F(AlbumFlowTest, AFlatMoveAnimatesTurnsToFacingAndRestartsTheListTimer) {
  AlbumFlowContext context = Context();
  EnterAlbumFlow(state, context, 5);
  ASSERT_TRUE(MoveToNext(state, context, false));
  EXPECT_EQ(state.current, 6);
  EXPECT_EQ(presented, 8);
  EXPECT_EQ(host.overlays, 8);
  ASSERT_EQ(presentTicks.size(), 8u);
  for (size_t i = 1; i < presentTicks.size(); ++i) EXPECT_GE(presentTicks[i] - presentTicks[i - 1], kFlowFrameMs);
  const std::vector<std::string> events = {"stop timer", "start timer"};
  EXPECT_EQ(host.events, events);
  // The new centre faces the viewer at the end.
  EXPECT_EQ(display.LogicalPixel(400, 350), test::AlbumColour(6));
}

TEST_F(AlbumFlowTest, AnOpenGlMoveRendersFourOffsetsOrOneWhenFast) {
  UseRecordedOpenGl();
  AlbumFlowContext context = Context();
  EnterAlbumFlow(state, context, 5);
  ASSERT_TRUE(MoveToPrevious(state, context, false));
  EXPECT_EQ(RenderedOffsets(), (std::vector<float>{2, 4, 6, 8}));
  EXPECT_EQ(state.current, 4);
  EXPECT_EQ(presented, 4) << "no turn to facing with OpenGL";
  calls.clear();
  ASSERT_TRUE(MoveToNext(state, context, true));
  EXPECT_EQ(RenderedOffsets(), (std::vector<float>{-4}));
  EXPECT_EQ(state.current, 5);
}

// A drag under way is carried on from where it is.
TEST_F(AlbumFlowTest, AMoveContinuesADrag) {
  UseRecordedOpenGl();
  AlbumFlowContext context = Context();
  EnterAlbumFlow(state, context, 5);
  state.drag = -0.6f;
  ASSERT_TRUE(MoveToNext(state, context, false));
  EXPECT_EQ(RenderedOffsets(), (std::vector<float>{-6, -8}));
  EXPECT_EQ(state.drag, 0);
}

TEST_F(AlbumFlowTest, TheCentreAndItsNeighboursGetTheirArtAfterAMove) {
  library = test::FlowLibrary(9, 128, false);
  library.AlbumTable[6].artCached = kArtCachedByWorker;
  AlbumFlowContext context = Context();
  EnterAlbumFlow(state, context, 4);
  ASSERT_TRUE(MoveToNext(state, context, true));
  EXPECT_EQ(host.cached, (std::vector<int>{5, 4})) << "album 6 had its art";
}

// The playing album moved on by d: d fast moves that way; the row already there stays; a long jump
// is not animated.
TEST_F(AlbumFlowTest, CatchUpFollowsThePlayingAlbum) {
  UseRecordedOpenGl();
  AlbumFlowContext context = Context();
  EnterAlbumFlow(state, context, 3);
  CatchUp(state, context, 5);
  EXPECT_EQ(state.current, 5);
  EXPECT_EQ(RenderedOffsets(), (std::vector<float>{-4, -4}));
  calls.clear();
  state.current = 2;  // the user browsed away
  CatchUp(state, context, 4);
  EXPECT_EQ(state.current, 1) << "one album back from where the row stands";
  EXPECT_EQ(RenderedOffsets(), (std::vector<float>{4}));
  calls.clear();
  CatchUp(state, context, 4);
  EXPECT_TRUE(calls.empty()) << "the playing album did not change";
  state.current = 4;
  state.followedAlbum = 3;
  CatchUp(state, context, 4);
  EXPECT_TRUE(calls.empty()) << "the row shows it already";
  library = test::FlowLibrary(30, 128);
  state.followedAlbum = 2;
  state.current = 2;
  CatchUp(state, context, 25);
  EXPECT_EQ(state.current, 25);
  EXPECT_TRUE(calls.empty()) << "23 albums away: no animation";
}

// The hand-over: ten frames of the picture alone, turning 10° a frame about the view axis from the
// upright screen's way to the flow's, its size going from the Now Playing size to the flow's.
TEST_F(AlbumFlowTest, TheRotationHandOverTurnsThePictureInTenFrames) {
  UseRecordedOpenGl();
  AlbumFlowContext context = Context();
  const Surface picture = test::SolidSurface(200, 100, 0xF800);
  ASSERT_TRUE(RotationHandOver(context, picture, 2 * GlCentreCoverSize(gl)));
  std::vector<int64_t> angles;
  std::vector<int64_t> scales;
  for (size_t i = 0; i < calls.size(); ++i) {
    const GlCall& call = calls[i];
    if (call.name == "Rotate" && call.args[3] == 65536) angles.push_back(call.args[0] / 65536);
    if (call.name == "Scale" && call.args[2] == 65536 && i > 0 && calls[i - 1].name == "CullFace") {
      scales.push_back(call.args[0]);
    }
  }
  EXPECT_EQ(angles, (std::vector<int64_t>{360, 370, 380, 390, 400, 410, 420, 430, 440, 450}));
  ASSERT_EQ(scales.size(), 10u);
  EXPECT_NEAR(scales.front(), 2 * 0.6 * 65536, 2) << "twice the flow's size at first";
  EXPECT_NEAR(scales.back(), 0.6 * 65536, 2);
  EXPECT_EQ(test::CountCalls(calls, "ReadPixels"), 10u);
  EXPECT_EQ(presented, 10);
  // The picture went up square (64 << 1) with its proportions as the quad's scale.
  const auto upload = std::find_if(calls.begin(), calls.end(), [](const GlCall& c) { return c.name == "UploadTexture"; });
  ASSERT_NE(upload, calls.end());
  EXPECT_EQ(upload->args[1], 128);
  EXPECT_EQ(upload->args[2], 128);
  EXPECT_EQ(gl.slotScaleY(kCentreSlot), 32768);
}

TEST_F(AlbumFlowTest, NoHandOverWithoutOpenGl) {
  AlbumFlowContext context = Context();
  EXPECT_FALSE(RotationHandOver(context, test::SolidSurface(10, 10, 1), 100));
  EXPECT_EQ(presented, 0);
}

// ---- Drawn by Mesa ----

// The bounding box of one colour in the physical frame.
struct Box {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
};
Box BoxOf(const Display& display, auto matches) {
  Box box;
  for (int y = 0; y < display.physicalHeight(); ++y) {
    for (int x = 0; x < display.physicalWidth(); ++x) {
      if (!matches(display.backBuffer()[static_cast<size_t>(y) * display.physicalWidth() + x])) continue;
      box.left = std::min(box.left, x), box.right = std::max(box.right, x);
      box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

// The last frame of the hand-over shows the picture as the flow then shows it as its centre cover:
// same place, same size, turned the same way.
TEST_F(AlbumFlowTest, TheHandOverEndsWhereTheFlowsCentreCoverStands) {
  std::string error;
  std::unique_ptr<platform::Gles> context = platform::OpenMesaGles(480, 800, error);
  ASSERT_NE(context, nullptr) << error;
  ASSERT_TRUE(gl.InitGL(std::move(context), 480, 800, kRgb565));
  layout = ComputeLayout(1, 480, 800, true);
  // A cover whose left half is red and right half blue, in the flow and handed over.
  Surface cover = test::SolidSurface(128, 128, 0xF800);
  for (int y = 0; y < 128; ++y) std::fill_n(cover.Row(y) + 64, 64, 0x001F);
  library = test::FlowLibrary(1, 128);
  library.AlbumTable[1].thumbnail = cover;
  AlbumFlowContext flow = Context();
  EnterAlbumFlow(state, flow, 1);
  RenderFlow(state, flow, 0);
  auto red = [](uint16_t p) { return p == 0xF800; };
  auto blue = [](uint16_t p) { return p == 0x001F; };
  const Box flowRed = BoxOf(display, red), flowBlue = BoxOf(display, blue);
  ASSERT_GE(flowRed.right, flowRed.left);
  ASSERT_TRUE(RotationHandOver(flow, cover, GlCentreCoverSize(gl) / 2));
  const Box handRed = BoxOf(display, red), handBlue = BoxOf(display, blue);
  for (const auto& [a, b] : {std::pair{flowRed, handRed}, std::pair{flowBlue, handBlue}}) {
    EXPECT_NEAR(a.left, b.left, 3);
    EXPECT_NEAR(a.right, b.right, 3);
    EXPECT_NEAR(a.top, b.top, 3);
    EXPECT_NEAR(a.bottom, b.bottom, 3);
  }
}

}  // namespace
}  // namespace mivo
