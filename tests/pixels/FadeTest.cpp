/*
 * Tests the fade routines on a 3×1 display whose presenter stores a copy of the screen on every
 * Present, so each test compares the whole sequence of frames shown. Scaled builds expected pixels
 * with kRgb565.Scale at a given level, and level 32 leaves a picture unchanged. Reset must run
 * before each case because the fades rewrite the back buffer.
 */
#include <gtest/gtest.h>

#include "pixels/Fade.h"
#include "pixels/SurfaceFixtures.h"

namespace mivo {
namespace {

const std::vector<uint16_t> kPicture{0xFFFF, 0x1234, 0x8410};

// Scales each pixel separately with the RGB565 format's Scale at the given level.
std::vector<uint16_t> Scaled(const std::vector<uint16_t>& pixels, int level) {
  std::vector<uint16_t> result;
  for (const uint16_t p : pixels) result.push_back(kRgb565.Scale(p, static_cast<uint32_t>(level)));
  return result;
}

class FadeTest : public ::testing::Test {
 protected:
  // Each test starts with kPicture on screen and no recorded frames.
  void SetUp() override { Reset(); }

  void Reset() {
    frames_.clear();
    display_ = test::MakeDisplay(3, 1);
    std::copy(kPicture.begin(), kPicture.end(), display_.backBuffer().begin());
    // The lambda captures this, so it appends to the same fixture's frames_ even after display_ is
    // reassigned.
    display_.SetPresenter([this](const Display& shown) {
      frames_.push_back(test::ScreenOf(shown));
      return true;
    });
  }

  Display display_;
  std::vector<std::vector<uint16_t>> frames_;
};

TEST_F(FadeTest, FadeOutDarkensTheDarkenedFrameEachStepThenShowsBlack) {
  struct Case {
    int step;
    std::vector<int> levels;
  };
  // Levels run from 31 down by the step while they stay above 5, and a black frame follows. A step
  // of 0 or below acts as a step of 1.
  const Case cases[] = {
      {0, {31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6}},
      {10, {31, 21, 11}},
      {-4, {31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6}},
  };
  for (const Case& c : cases) {
    Reset();
    FadeOut(display_, c.step);
    std::vector<std::vector<uint16_t>> expected;
    std::vector<uint16_t> frame = kPicture;
    // Each expected frame rescales the previous frame rather than the picture, so the darkening
    // compounds.
    for (const int level : c.levels) expected.push_back(frame = Scaled(frame, level));
    expected.push_back(std::vector<uint16_t>(3, 0));
    EXPECT_EQ(frames_, expected) << "step " << c.step;
  }
}

TEST_F(FadeTest, FadeInScalesTheSavedFrameUpAndEndsAtFullBrightness) {
  struct Case {
    int step;
    std::vector<int> levels;
  };
  // Levels start at 5 and rise by the step, and full brightness, level 32, closes every run.
  const Case cases[] = {
      {3, {5, 8, 11, 14, 17, 20, 23, 26, 29, 32}},
      {4, {5, 9, 13, 17, 21, 25, 29, 32}},  // the last step would overshoot: the frame itself ends it
      {40, {5, 32}},
  };
  for (const Case& c : cases) {
    Reset();
    ASSERT_TRUE(FadeIn(display_, c.step));
    std::vector<std::vector<uint16_t>> expected;
    for (const int level : c.levels) expected.push_back(Scaled(kPicture, level));
    EXPECT_EQ(frames_, expected) << "step " << c.step;
    // After the fade the back buffer holds the original picture again.
    EXPECT_EQ(test::ScreenOf(display_), kPicture);
  }
}

TEST_F(FadeTest, SuspendedScreenStillRunsTheLoopsButShowsNothing) {
  // Suspended, FadeOut still runs but never reaches the presenter. lastError ends as
  // kErrorSuspended and the back buffer is left black.
  display_.SetSuspended(true);
  FadeOut(display_, 1);
  EXPECT_TRUE(frames_.empty());
  EXPECT_EQ(display_.lastError(), kErrorSuspended);
  EXPECT_EQ(test::ScreenOf(display_), std::vector<uint16_t>(3, 0));
}

TEST_F(FadeTest, DarkenAndShowDimmed) {
  Darken(display_, 16);
  EXPECT_EQ(test::ScreenOf(display_), Scaled(kPicture, 16));

  const Surface saved = test::MakeSurface(3, 1, kPicture);
  // ShowDimmed scales the saved surface, not the current screen. Level 32 restores the picture,
  // and level 10 gives the picture scaled once rather than on top of the earlier darkening.
  ASSERT_TRUE(ShowDimmed(display_, saved, 32));
  EXPECT_EQ(test::ScreenOf(display_), kPicture);
  ASSERT_TRUE(ShowDimmed(display_, saved, 10));
  EXPECT_EQ(test::ScreenOf(display_), Scaled(kPicture, 10));

  // A surface smaller than the screen reaches only as far as it goes.
  ASSERT_TRUE(ShowDimmed(display_, test::MakeSurface(1, 1, {0x0001}), 32));
  EXPECT_EQ(test::ScreenOf(display_),
            (std::vector<uint16_t>{0x0001, Scaled(kPicture, 10)[1], Scaled(kPicture, 10)[2]}));
  // A default-constructed surface has nothing to show, so the call fails.
  EXPECT_FALSE(ShowDimmed(display_, Surface{}, 32));
}

}  // namespace
}  // namespace mivo
