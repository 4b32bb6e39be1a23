#include "platform/MesaGles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace mivo::platform {
namespace {

constexpr int kWidth = 40, kHeight = 30;
constexpr uint16_t kRed = 0xF800, kGreen = 0x07E0, kBlue = 0x001F;

// The quad of the album flow, its texture corners and its strip.
constexpr int16_t kQuad[] = {-5, -5, 0, 5, -5, 0, 5, 5, 0, -5, 5, 0};
constexpr GlFixed kCorners[] = {kGlOne, 0, 0, 0, 0, kGlOne, kGlOne, kGlOne};
constexpr uint8_t kStrip[] = {0, 3, 1, 2};

class MesaGlesTest : public testing::Test {
 protected:
  void SetUp() override {
    gl = OpenMesaGles(kWidth, kHeight, error);
    ASSERT_NE(gl, nullptr) << error;
    frame.assign(static_cast<size_t>(kWidth) * kHeight, 0x1234);
  }
  void Read() { gl->ReadPixels(kWidth, kHeight, frame.data()); }
  uint16_t At(int x, int row) const { return frame[static_cast<size_t>(row) * kWidth + x]; }

  std::string error;
  std::unique_ptr<Gles> gl;
  std::vector<uint16_t> frame;
};

TEST_F(MesaGlesTest, ReadsBackTheFrameAsRgb565) {
  gl->ClearColour(kGlOne, 0, 0, kGlOne);
  gl->Clear();
  gl->Finish();
  Read();
  for (uint16_t pixel : frame) ASSERT_EQ(pixel, kRed);
}

// A texture drawn on the flow's quad over the lower half of the frame: the read-back's first rows
// are the bottom of the frame, and the texture's first row (uploaded first) lies at the quad's
// corner with texture t = 0.
TEST_F(MesaGlesTest, DrawsTexturedQuadsWithTheBottomRowReadFirst) {
  ASSERT_TRUE(gl->GenTextures());
  const std::vector<uint16_t> texture = {kGreen, kGreen, kBlue, kBlue};  // 2 × 2: top row green
  gl->UploadTexture(0, texture.data(), 2, 2);
  gl->Enable(GlCapability::kTexture2D);
  gl->ClearColour(0, 0, 0, kGlOne);
  gl->Clear();
  gl->MatrixMode(GlMatrixMode::kProjection);
  gl->LoadIdentity();
  gl->MatrixMode(GlMatrixMode::kModelView);
  gl->LoadIdentity();
  // The quad's ±5 scaled to the lower half of the clip space: x −1..1, y −1..0.
  gl->Translate(0, -kGlOne / 2, 0);
  gl->Scale(kGlOne / 5, kGlOne / 10, kGlOne);
  gl->EnableArrays(kQuad, kCorners);
  gl->Colour(kGlOne, kGlOne, kGlOne, kGlOne);
  gl->BindTexture(0);
  gl->DrawStrip(kStrip, 4);
  gl->DisableArrays();
  gl->Finish();
  Read();
  // Vertex y −5 carries t = 0 (the texture's first row).
  EXPECT_EQ(At(kWidth / 2, 1), kGreen);
  EXPECT_EQ(At(kWidth / 2, kHeight / 2 - 2), kBlue);
  EXPECT_EQ(At(kWidth / 2, kHeight - 2), 0) << "the upper half of the frame stays clear";
}

TEST(MesaGlesSwitch, TheEnvironmentVariableMakesOpenGlUnavailable) {
  for (const char* value : {"1", "yes"}) {
    setenv(kNoOpenGlVariable, value, 1);
    std::string error;
    EXPECT_EQ(OpenMesaGles(kWidth, kHeight, error), nullptr) << value;
    EXPECT_NE(error.find(kNoOpenGlVariable), std::string::npos) << error;
  }
  setenv(kNoOpenGlVariable, "0", 1);
  EXPECT_FALSE(OpenGlSwitchedOff());
  unsetenv(kNoOpenGlVariable);
  EXPECT_FALSE(OpenGlSwitchedOff());
}

TEST(MesaGlesSwitch, NoContextForAnEmptyScreen) {
  std::string error;
  EXPECT_EQ(OpenMesaGles(0, kHeight, error), nullptr);
  EXPECT_FALSE(error.empty());
}

// Contexts come and go in their order; a second one after the first is gone works as well.
TEST(MesaGlesLifetime, ContextsCanBeMadeAgainAfterTearDown) {
  for (int round = 0; round < 2; ++round) {
    std::string error;
    std::unique_ptr<Gles> gl = OpenMesaGles(8, 8, error);
    ASSERT_NE(gl, nullptr) << error;
    EXPECT_TRUE(gl->GenTextures());
  }
}

}  // namespace
}  // namespace mivo::platform
