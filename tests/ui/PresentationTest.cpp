// The presentation brought up the way start-up does it, on a simulated headless device.
#include "ui/Presentation.h"

#include <gtest/gtest.h>

#include "platform/MemoryOutput.h"
#include "support/TempDir.h"

namespace mivo {
namespace {

class PresentationTest : public testing::Test {
 protected:
  // The device is described only by the ini text, written into the temporary dev folder. It runs
  // headless, with its endpoint files under run.
  std::unique_ptr<platform::Device> MakeDevice(const std::string& ini) {
    test::WriteFile(dir_ / "dev/device.ini", ini);
    platform::DeviceOptions options;
    options.deviceFolder = dir_ / "dev";
    options.endpointFolder = dir_ / "run";
    options.headless = true;
    std::string error;
    auto device = platform::Device::Create(options, error);
    EXPECT_NE(device, nullptr) << error;
    return device;
  }

  // Start-up's order: upright, output, layout and fonts, skin; then the first frame.
  void StartUp(PresentationState& presentation, platform::Device& device, int displayMode) {
    // The skin comes from the source tree's gfx folder.
    presentation.installedSkin = std::filesystem::path(MIVO_SOURCE_DIR) / "gfx";
    // The status bar keeps a pointer to the fixture's status, which outlives each test's local
    // presentation.
    presentation.statusBar.status = &status_;
    ScreenOutput& screen = ScreenOutputOf(presentation, device);
    // An ASSERT in this void helper returns only from the helper, and the calling test then goes
    // on.
    ASSERT_TRUE(screen.SetOrientation(kRotation0));
    std::u16string error;
    ASSERT_TRUE(SetUpScreen(presentation, device, 0, displayMode, error));
    SetUpLayoutAndFonts(presentation, device);
    LoadProgramSkin(presentation, device, false);
    DrawEmptyScreen(presentation);
  }

  test::TempDir dir_;
  StatusState status_;
};

TEST_F(PresentationTest, HeadlessStartShowsTheStatusBarOverAnEmptyScreen) {
  auto device = MakeDevice("oem_info = HTC Touch HD\n");
  PresentationState presentation;
  StartUp(presentation, *device, 2);  // DisplayMode 2 is mode 3, kept on this device
  EXPECT_EQ(presentation.display.outputMode(), OutputMode::kGdi);
  EXPECT_EQ(presentation.display.pixelFormat(), kRgb555);
  EXPECT_EQ(presentation.layout.shift, 1);
  EXPECT_EQ(presentation.fonts.smallFont.height, 26);
  EXPECT_TRUE(presentation.skin.systemIcons.HasPixels());

  auto* screen = dynamic_cast<platform::MemoryOutput*>(presentation.screenOutput->output());
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->FramesPresented(), 1u);
  const auto frame = screen->LastFrame();
  ASSERT_EQ(frame.size(), 480u * 800u);
  // Light grey blended at weight 29 of 32 over black, in the device's RGB555.
  const uint16_t stub = kRgb555.Blend(kRgb555.MakeColour(230, 230, 230), 0, 29);
  // The frame is 480 pixels wide, so index y × 480 + x is pixel (2, 22).
  EXPECT_EQ(frame[22 * 480 + 2], stub);  // the first signal stub, (1 << 1, 11 << 1)
  EXPECT_EQ(frame[21 * 480 + 2], 0);
  // Rows 32 to 799, 480 × 768 pixels, must all be black.
  EXPECT_EQ(std::count(frame.begin() + 32 * 480, frame.end(), 0), 480 * (800 - 32));  // empty below the bar

  ASSERT_TRUE(SaveScreenShot(presentation, dir_ / "shot.png"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "shot.png"));

  // Releasing the screen detaches the output from the screen output object.
  ReleaseScreen(presentation);
  EXPECT_EQ(presentation.screenOutput->output(), nullptr);
}

// A 240 × 320 device gets layout shift 0, a 210-pixel large cover and a 14-pixel list font.
TEST_F(PresentationTest, LowResolutionDeviceGetsTheSmallLayout) {
  auto device = MakeDevice("screen_width = 240\nscreen_height = 320\ndpi = 96\n");
  PresentationState presentation;
  StartUp(presentation, *device, 0);  // the frame buffer stands in memory without a screen
  EXPECT_EQ(presentation.display.outputMode(), OutputMode::kRawFrameBuffer);
  EXPECT_EQ(presentation.display.physicalWidth(), 240);
  EXPECT_EQ(presentation.layout.shift, 0);
  EXPECT_EQ(presentation.layout.largeCover, 210);
  EXPECT_EQ(presentation.fonts.listFont.height, 14);
}

// Before SetUpScreen there is no output: the screenshot reports failure and drawing must return
// without doing anything.
TEST_F(PresentationTest, NoShotBeforeTheScreenExists) {
  PresentationState presentation;
  EXPECT_FALSE(SaveScreenShot(presentation, dir_ / "shot.png"));
  DrawEmptyScreen(presentation);  // nothing to draw into: nothing happens
}

}  // namespace
}  // namespace mivo
