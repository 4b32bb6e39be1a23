// The card turn of the Now Playing screen: its frame steps with and without OpenGL ES, the other
// face half-way, the bars over every frame, the pacing and the log lines.
#include "ui/CardFlip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pixels/SurfaceFixtures.h"
#include "support/LogCapture.h"

namespace mivo {
namespace {

struct StepCase {
  const char* what;
  std::vector<FlipStep> steps;
  std::vector<double> angles, scales;
};

class Steps : public testing::TestWithParam<StepCase> {};

TEST_P(Steps, ShrinkTurnAndGrow) {
  const StepCase& c = GetParam();
  ASSERT_EQ(c.steps.size(), c.angles.size()) << c.what;
  for (size_t i = 0; i < c.steps.size(); ++i) {
    EXPECT_DOUBLE_EQ(c.steps[i].angle, c.angles[i]) << c.what << " frame " << i;
    EXPECT_DOUBLE_EQ(c.steps[i].scale, c.scales[i]) << c.what << " frame " << i;
    // Frames 0 to 5 show the old face, and frames 6 to 10 the new one.
    EXPECT_EQ(c.steps[i].newFace, i >= 6) << c.what << " frame " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Turns, Steps,
    testing::Values(StepCase{"OpenGL ES",
                             OpenGlFlipSteps(1),
                             {0, 0, 18, 36, 54, 72, 288, 306, 324, 0, 0},
                             {0.95, 0.9, 0.9, 0.9, 0.9, 0.9, 0.9, 0.9, 0.9, 0.95, 1}},
                    StepCase{"OpenGL ES the other way",
                             OpenGlFlipSteps(-1),
                             {0, 0, -18, -36, -54, -72, -288, -306, -324, 0, 0},
                             {0.95, 0.9, 0.9, 0.9, 0.9, 0.9, 0.9, 0.9, 0.9, 0.95, 1}},
                    StepCase{"flat",
                             FlatFlipSteps(1),
                             {0, 0, 18, 36, 54, 72, 288, 306, 324, 0, 0},
                             {31.0 / 32, 30.0 / 32, 30.0 / 32, 30.0 / 32, 30.0 / 32, 30.0 / 32, 30.0 / 32,
                              30.0 / 32, 30.0 / 32, 31.0 / 32, 1}}));

// Records what the turn asks of it; the face is a plain picture of the side shown (every byte 0x11
// in front, 0x22 behind).
class RecordingScreen : public CardFlipScreen {
 public:
  explicit RecordingScreen(Display& display) : display_(display) {}
  void ComposeFace(Surface& face) override {
    calls.push_back(back ? "face back" : "face front");
    // Clearing fills every byte, so on this 16-bit display each pixel of a face reads 0x1111 in
    // front or 0x2222 behind.
    display_.Clear(back ? 0x22 : 0x11);
    CaptureLogicalScreen(display_, face);
  }
  void TurnOver() override {
    calls.push_back("turn over");
    // Each TurnOver swaps the side, so the next face composed is the other one.
    back = !back;
  }
  void DrawBars() override { calls.push_back("bars"); }

  bool back = false;
  std::vector<std::string> calls;

 private:
  Display& display_;
};

class RecordingRenderer : public CardRenderer {
 public:
  bool UploadCard(const Surface& face, int width, int height) override {
    // Only the first pixel of each uploaded face is kept, which is enough to tell the sides apart.
    uploads.push_back(face.Row(0)[0]);
    textureWidth = width, textureHeight = height;
    return true;
  }
  bool RenderCard(Display&, double angle, double scale) override {
    angles.push_back(angle);
    scales.push_back(scale);
    return true;
  }
  std::vector<uint16_t> uploads;
  std::vector<double> angles, scales;
  int textureWidth = 0, textureHeight = 0;
};

class CardFlipTurn : public testing::Test {
 protected:
  // Debug logging is switched on so the turn's log lines are captured, and switched off again when
  // the test ends.
  CardFlipTurn() : display(test::MakeDisplay(48, 80)), screen(display) { ProcessLog().SetDebugOn(true); }
  ~CardFlipTurn() override { ProcessLog().SetDebugOn(false); }

  // The turn paces itself by this clock, and the pacing test measures it.
  platform::ManualClock clock{1000};
  test::LogCapture log{clock};
  Display display;
  RecordingScreen screen;
  CardFlip flip;
};

TEST_F(CardFlipTurn, WithOpenGlEveryFrameIsTheCardThenTheBarsAndTheOtherFaceComesHalfWay) {
  RecordingRenderer renderer;
  flip.Begin(screen);
  flip.Turn(display, clock, screen, &renderer, 1, 2, u"OGLAFFlipScreen");
  EXPECT_EQ(flip.framesShown(), 11);
  EXPECT_EQ(renderer.angles, (std::vector<double>{0, 0, 18, 36, 54, 72, 288, 306, 324, 0, 0}));
  EXPECT_EQ(renderer.uploads, (std::vector<uint16_t>{0x1111, 0x2222})) << "the old face, then the new one";
  EXPECT_EQ(renderer.textureWidth, 512);
  EXPECT_EQ(renderer.textureHeight, 1024);
  // One face and six bar draws for the old side, then the turn and the new face, then five bar
  // draws: one bar draw for each of the 11 frames.
  std::vector<std::string> expected{"face front"};
  for (int i = 0; i < 6; ++i) expected.push_back("bars");
  expected.push_back("turn over");
  expected.push_back("face back");
  for (int i = 0; i < 5; ++i) expected.push_back("bars");
  EXPECT_EQ(screen.calls, expected);
  // The name passed to Turn is logged at the start, and again with " End" when the turn finishes.
  EXPECT_EQ(log.Messages(), (std::vector<std::string>{"OGLAFFlipScreen", "OGLAFFlipScreen End"}));
}

TEST_F(CardFlipTurn, FramesAreAtLeast33MillisecondsApart) {
  flip.Begin(screen);
  const uint32_t start = clock.TickCount();
  // Without a renderer the turn is drawn flat, here in the other direction.
  flip.Turn(display, clock, screen, nullptr, -1, 1, u"OGLFlipScreen");
  EXPECT_EQ(flip.framesShown(), 11);
  // Eleven frames leave ten gaps between them, each at least kFlipFrameMs long.
  EXPECT_GE(clock.TickCount() - start, 10 * kFlipFrameMs) << "ten gaps between eleven frames";
  EXPECT_TRUE(screen.back);
  EXPECT_TRUE(log.Messages().empty()) << "the flat turn is not logged";
}

TEST_F(CardFlipTurn, TheFlatTurnEndsOnTheNewFace) {
  flip.Begin(screen);
  flip.Turn(display, clock, screen, nullptr, 1, 1, u"OGLFlipScreen");
  // (24, 40) is the middle of the 48 × 80 screen.
  EXPECT_EQ(display.LogicalPixel(24, 40), 0x2222) << "the last frame is the new face at full size";
}

TEST(TurnedCard, NarrowsWithTheCosineAndShortensTheFarEdge) {
  const CardCorners flat = TurnedCard(100, 80, 0, 1);
  EXPECT_EQ(flat.width, 100);
  EXPECT_EQ(flat.height, 80);
  EXPECT_EQ(flat.y2, 0);
  EXPECT_EQ(flat.y4, 80);
  // At a scale of 0.9 the height is 80 × 0.9 = 72, and the width is 100 × 0.9 × cos 60° = 45.
  const CardCorners turned = TurnedCard(100, 80, 60, 0.9);
  EXPECT_EQ(turned.height, 72);
  EXPECT_EQ(turned.width, 45);
  EXPECT_EQ(turned.y1, 0) << "the near (left) edge keeps its height";
  EXPECT_EQ(turned.y2, 8) << "72 × sin 60° / 8";
  // The far edge's bottom sits as far up as its top sits down: 72 - 8 = 64.
  EXPECT_EQ(turned.y4, 64);
  // 300° is past half a turn, so the left and right edges swap roles.
  const CardCorners back = TurnedCard(100, 80, 300, 0.9);
  EXPECT_EQ(back.y1, 8) << "past half a turn the left edge is the far one";
  EXPECT_EQ(back.y2, 0);
}

}  // namespace
}  // namespace mivo
