/*
 * Tests how ScreenOutput picks an output path from the maker's text and a mode setting, falls back
 * between the raw frame buffer, direct surface and window paths, and shapes the Display's back
 * buffer to the path it opened. FakeBackEnds stands in for the platform. It appends each open
 * request to a log, can be made to fail path by path, and keeps the last MemoryOutput it handed
 * out so tests can read what was presented. Most tests call SetUpDisplay first, and after
 * TearDown, Present fails for want of an output.
 */
#include "ui/ScreenOutput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/MemoryOutput.h"
#include "platform/PngWriter.h"
#include "support/DecodedPng.h"
#include "support/TempDir.h"

namespace mivo {
namespace {

using platform::FrameGeometry;
using platform::FramePixelLayout;
using platform::MemoryOutput;

// Back ends whose paths can be made to fail, remembering what was asked of them.
class FakeBackEnds final : public platform::OutputBackEnds {
 public:
  // When a flag is false, the matching open returns null with an error, so the fallback order can
  // be tested one path at a time.
  bool rawWorks = true, directWorks = true, windowWorks = true;
  // The raw path ignores the requested size and reports this geometry, which lets a test give the
  // screen a size and layout of its own.
  FrameGeometry rawGeometry{480, 800, FramePixelLayout::kRgb565};
  // Every open attempt in call order, failed ones included; window entries carry the requested
  // size, as in "window 480x800".
  std::vector<std::string> opened;
  // Non-owning pointer to the most recent output; the ScreenOutput owns that output, so read it
  // only while it is kept.
  MemoryOutput* last = nullptr;

  std::unique_ptr<platform::FrameOutput> OpenRawFrameBuffer(int, int, std::string& error) override {
    return Make("raw", rawWorks, rawGeometry, error);
  }
  std::unique_ptr<platform::FrameOutput> OpenDirectSurface(int w, int h, std::string& error) override {
    // The direct path keeps the requested size, in RGB565.
    return Make("direct", directWorks, {w, h, FramePixelLayout::kRgb565}, error);
  }
  std::unique_ptr<platform::FrameOutput> OpenWindowSurface(int w, int h, std::string& error) override {
    // The window path works in RGB555, unlike the other two.
    return Make("window " + std::to_string(w) + "x" + std::to_string(h), windowWorks,
                {w, h, FramePixelLayout::kRgb555}, error);
  }
  std::unique_ptr<platform::Gles> OpenGles(int, int, std::string& error) override {
    // These fakes never offer OpenGL ES; the OpenGL test goes through SetOpenGlHooks instead.
    error = "no OpenGL ES here";
    return nullptr;
  }

 private:
  // Logs the attempt before checking the flag, so a failed path still shows up in opened, and the
  // error names that path.
  std::unique_ptr<platform::FrameOutput> Make(std::string what, bool works, FrameGeometry geometry, std::string& error) {
    opened.push_back(what);
    if (!works) {
      error = what + " failed";
      return nullptr;
    }
    auto output = std::make_unique<MemoryOutput>(geometry);
    last = output.get();
    return output;
  }
};

// Device properties with only the maker's text set; the default text is one that ChooseOutputMode
// leaves unchanged.
platform::DeviceProperties Phone(std::u16string oem = u"Mivo Linux") {
  platform::DeviceProperties phone;
  phone.oemInfo = std::move(oem);
  return phone;
}

// One screen output over fake back ends, for the tests that need no other device.
class ScreenOutputTest : public testing::Test {
 protected:
  // Sets the output up for mode (the setting's, plus one).
  void Start(int mode) { ASSERT_EQ(screen.SetUpDisplay(mode), 1); }

  FakeBackEnds backEnds;
  Display display;
  ScreenOutput screen{display, backEnds, Phone()};
};

TEST(ScreenOutputModeTest, MakersTextChoosesTheMode) {
  struct Case {
    std::u16string_view oem;
    int setting;
    int mode;
  };
  // Each row gives the maker's text, the setting passed in and the mode expected back. Most of the
  // listed handsets are moved to mode 1 whatever the setting, while an unmatched text such as the
  // empty string keeps the setting.
  const Case cases[] = {
      {u"HTC Touch HD T8282", 3, 3},  // the one HTC that keeps the setting
      {u"HTC Touch HD", 2, 2},
      {u"HTC Touch Pro", 3, 1},
      {u"htc diamond", 3, 1},  // without regard to case
      {u"Xda Orbit", 2, 1},
      {u"Kaiser", 3, 1},
      {u"X1i", 3, 1},
      {u"Palm Treo 800w", 1, 3},
      {u"Asus CANNES", 1, 2},
      {u"SAMSUNG SGH-i900", 3, 1},
      {u"PM300", 2, 1},
      {u"Mivo Linux", 2, 2},
      {u"", 3, 3},
      {u"HT", 2, 2},  // too short to be "HTC"
  };
  for (const Case& c : cases) {
    // The label narrows each UTF-16 unit to a char, which is enough for these ASCII names.
    EXPECT_EQ(ChooseOutputMode(c.oem, c.setting), c.mode) << std::string(c.oem.begin(), c.oem.end());
  }
}

// One fallback scenario: the mode asked for, which paths work, the mode expected to be used (0
// when none opens), the attempts expected in order, and the Display's resulting output mode.
struct FallbackCase {
  const char* name;
  int mode;
  bool raw, direct, window;
  int usedMode;
  std::vector<std::string> opened;
  OutputMode outputMode;
};

class ScreenOutputFallbackTest : public testing::TestWithParam<FallbackCase> {};

TEST_P(ScreenOutputFallbackTest, UnavailablePathFallsBackToTheOtherKind) {
  const FallbackCase& c = GetParam();
  FakeBackEnds backEnds;
  backEnds.rawWorks = c.raw;
  backEnds.directWorks = c.direct;
  backEnds.windowWorks = c.window;
  Display display;
  ScreenOutput screen(display, backEnds, Phone());
  // SetUpDisplay takes the mode by reference and writes back the mode it actually used.
  int mode = c.mode;
  // It returns 1 when some path opened and 0 when none did.
  EXPECT_EQ(screen.SetUpDisplay(mode), c.usedMode == 0 ? 0 : 1);
  EXPECT_EQ(backEnds.opened, c.opened);
  if (c.usedMode == 0) {
    // On total failure the display records kErrorNoOutputPath, a failure text is kept and no
    // output is held.
    EXPECT_EQ(display.lastError(), kErrorNoOutputPath);
    EXPECT_FALSE(screen.failureText().empty());
    EXPECT_EQ(screen.output(), nullptr);
  } else {
    EXPECT_EQ(mode, c.usedMode);
    EXPECT_EQ(display.outputMode(), c.outputMode);
  }
}

// From the rows: mode 1 tries raw then direct, mode 2 tries direct then raw, and mode 3 tries the
// window, then raw, then direct, stopping at the first path that opens. In "nothing" the window is
// never tried even though it works, and modes 0 and 4 open nothing at all.
INSTANTIATE_TEST_SUITE_P(
    Modes, ScreenOutputFallbackTest,
    testing::Values(
        FallbackCase{"raw", 1, true, true, true, 1, {"raw"}, OutputMode::kRawFrameBuffer},
        FallbackCase{"rawToDirect", 1, false, true, true, 2, {"raw", "direct"}, OutputMode::kDirectDraw},
        FallbackCase{"direct", 2, true, true, true, 2, {"direct"}, OutputMode::kDirectDraw},
        FallbackCase{"directToRaw", 2, true, false, true, 1, {"direct", "raw"}, OutputMode::kRawFrameBuffer},
        FallbackCase{"window", 3, true, true, true, 3, {"window 480x800"}, OutputMode::kGdi},
        FallbackCase{"windowToRaw", 3, true, true, false, 1, {"window 480x800", "raw"},
                     OutputMode::kRawFrameBuffer},
        FallbackCase{"windowToDirect", 3, false, true, false, 2, {"window 480x800", "raw", "direct"},
                     OutputMode::kDirectDraw},
        FallbackCase{"nothing", 1, false, false, true, 0, {"raw", "direct"}, OutputMode::kNone},
        FallbackCase{"noSuchMode", 4, true, true, true, 0, {}, OutputMode::kNone},
        FallbackCase{"modeZero", 0, true, true, true, 0, {}, OutputMode::kNone}),
    [](const testing::TestParamInfo<FallbackCase>& info) { return std::string(info.param.name); });

// Each Start sets the same output up again. The back buffer's size and format follow whichever
// path opened last, so the direct path brings back width 480 after the raw screen's 320.
TEST_F(ScreenOutputTest, BackBufferTakesTheScreensSizeAndLayout) {
  backEnds.rawGeometry = {320, 240, FramePixelLayout::kRgb555};
  Start(1);
  EXPECT_EQ(display.physicalWidth(), 320);
  EXPECT_EQ(display.physicalHeight(), 240);
  EXPECT_EQ(display.pixelFormat(), kRgb555);

  Start(3);
  EXPECT_EQ(display.pixelFormat(), kRgb555);  // the window path is RGB555
  Start(2);
  EXPECT_EQ(display.pixelFormat(), kRgb565);
  EXPECT_EQ(display.physicalWidth(), 480);
}

TEST_F(ScreenOutputTest, PresentingWhileSuspendedLeavesTheScreenUntouched) {
  Start(2);
  // The test expects Clear(0x11) to show as pixel 0x1111, with each byte of the 16-bit pixel set.
  display.Clear(0x11);
  ASSERT_TRUE(screen.Present());
  EXPECT_EQ(backEnds.last->FramesPresented(), 1u);
  EXPECT_EQ(backEnds.last->LastFrame()[0], 0x1111);

  // While suspended, Present fails with kErrorSuspended and the output keeps its old frame. After
  // ResumeOutput, the next Present sends what was drawn in the meantime.
  screen.SuspendOutput();
  display.Clear(0x22);
  EXPECT_FALSE(screen.Present());
  EXPECT_EQ(display.lastError(), kErrorSuspended);
  EXPECT_EQ(backEnds.last->FramesPresented(), 1u);
  EXPECT_EQ(backEnds.last->LastFrame()[0], 0x1111);

  screen.ResumeOutput();
  EXPECT_TRUE(screen.Present());
  EXPECT_EQ(backEnds.last->LastFrame()[0], 0x2222);
}

TEST(ScreenOutputOrientationTest, StartsInTheDevicesOrientation) {
  FakeBackEnds backEnds;
  Display display;
  platform::DeviceProperties phone = Phone();
  // The orientation property is read at construction, before any setup, and turns the 480x800
  // screen so its logical width is 800.
  phone.values["orientation"] = "1";
  ScreenOutput screen(display, backEnds, phone);
  EXPECT_EQ(screen.QueryOrientation(), 1);
  int mode = 2;
  ASSERT_EQ(screen.SetUpDisplay(mode), 1);
  EXPECT_EQ(display.rotation(), kRotation90);
  EXPECT_EQ(display.logicalWidth(), 800);
  // Logical (0, 0) is the physical bottom-left pixel.
  display.LogicalPixel(0, 0) = 0xABCD;
  // Index 799 * 480 is row 799, column 0 with a 480-pixel stride, which is the first pixel of the
  // last physical row.
  EXPECT_EQ(display.backBuffer()[static_cast<size_t>(799 * 480)], 0xABCD);

  // Orientation 3 is refused and the current orientation stays; 0 is accepted.
  EXPECT_FALSE(screen.SetOrientation(3));
  EXPECT_EQ(screen.QueryOrientation(), 1);
  EXPECT_TRUE(screen.SetOrientation(0));
  EXPECT_EQ(screen.QueryOrientation(), 0);
}

// On the window path, turning to kRotation270 and then setting rotation 0 leaves both the display
// and the output at 800x480. The direct path instead stays 480 wide physically and turns only the
// logical view.
TEST_F(ScreenOutputTest, WindowPathFollowsTheSystemsTurnOthersKeepTheirSize) {
  Start(3);
  ASSERT_TRUE(screen.SetOrientation(kRotation270));
  ASSERT_TRUE(screen.SetRotation(kRotation0));
  EXPECT_EQ(display.physicalWidth(), 800);
  EXPECT_EQ(display.physicalHeight(), 480);
  EXPECT_EQ(screen.output()->Geometry().width, 800);
  EXPECT_TRUE(screen.Present());
  // Rotation 3 is refused on this path.
  EXPECT_FALSE(screen.SetRotation(3));

  Start(2);
  ASSERT_TRUE(screen.SetRotation(kRotation270));
  EXPECT_EQ(display.physicalWidth(), 480);
  EXPECT_EQ(display.logicalWidth(), 800);
}

TEST_F(ScreenOutputTest, TearDownReleasesTheScreenAndOpenGl) {
  int openGlSize = 0;
  int tornDown = 0;
  // The create hook records width times height and succeeds for any positive area; the release
  // hook counts its calls.
  screen.SetOpenGlHooks([&](int w, int h) { return (openGlSize = w * h) > 0; }, [&] { ++tornDown; });
  Start(2);
  EXPECT_TRUE(screen.openGlAvailable());
  EXPECT_EQ(openGlSize, 480 * 800);
  // TearDown calls the release hook, drops the output and clears OpenGL availability, after which
  // Present fails with kErrorNoOutputPath.
  screen.TearDown();
  EXPECT_EQ(tornDown, 1);
  EXPECT_FALSE(screen.openGlAvailable());
  EXPECT_EQ(screen.output(), nullptr);
  EXPECT_FALSE(screen.Present());
  EXPECT_EQ(display.lastError(), kErrorNoOutputPath);
  // A second TearDown must not call the release hook again.
  screen.TearDown();
  EXPECT_EQ(tornDown, 1);
}

TEST_F(ScreenOutputTest, ShotIsTheBackBufferAsAPng) {
  Start(3);
  // On the RGB555 window path, 0x7C00 is full red and 0x001F is full blue, which the PNG must
  // widen to 255.
  display.backBuffer()[0] = 0x7C00;
  display.backBuffer()[display.pixelCount() - 1] = 0x001F;
  test::TempDir temp;
  ASSERT_TRUE(SaveShot(display, temp / "shot.png"));

  const test::DecodedPng png = test::DecodePng(test::ReadFile(temp / "shot.png"));
  ASSERT_EQ(png.width, 480);
  ASSERT_EQ(png.height, 800);
  EXPECT_EQ(png.Pixel(0, 0), (std::vector<uint8_t>{255, 0, 0}));
  // Pixel (479, 799) is the last pixel, the same one as pixelCount() - 1 in a 480-wide buffer.
  EXPECT_EQ(png.Pixel(479, 799), (std::vector<uint8_t>{0, 0, 255}));
}

}  // namespace
}  // namespace mivo
