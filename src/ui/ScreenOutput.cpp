/*
 * Chooses and opens a frame output for the screen and ties it to the Display. SetUpDisplay tears
 * down any earlier output, lets the maker's text override the requested mode, and tries back ends
 * in a fallback order. It then sizes the back buffer to the output's geometry, installs a
 * presenter that pushes frames out, and runs the OpenGL set-up hook. The orientation is kept
 * separately: the window mode gets a resized surface in SetRotation, and the other modes are
 * turned by the output itself. Failures record an error code and a text.
 */
#include "ui/ScreenOutput.h"

#include <array>
#include <utility>

#include "platform/PngWriter.h"

namespace mivo {

namespace {

using platform::FramePixelLayout;

// These mode numbers are the ones SetUpDisplay takes; ModeOf maps them to the display's
// OutputMode.
constexpr int kRawFrameBufferMode = 1;
constexpr int kDirectMode = 2;
constexpr int kWindowMode = 3;

struct ModeRule {
  std::u16string_view prefix;
  int mode;  // 0: the setting's mode stays
};

// Checked in order: the first prefix that matches decides.
constexpr std::array<ModeRule, 21> kModeRules{{
    {u"HTC Touch HD", 0},  {u"HTC", 1},       {u"ELF", 1},         {u"MDA", 1},
    {u"Xda", 1},           {u"TITA", 1},      {u"VOGU", 1},        {u"NIKI", 1},
    {u"Kaiser", 1},        {u"Polaris", 1},   {u"P3050", 1},       {u"DIA", 1},
    {u"HTC Touch Pro", 1}, {u"RAPH", 1},      {u"BLACK", 1},       {u"T7380", 1},
    {u"X1", 1},            {u"Palm Treo 800w", 3}, {u"Asus CANNES", 2}, {u"PM300", 1},
    {u"SAMSUNG", 1},
}};

// Only ASCII lower-case letters are folded; every other character is compared as it is.
char16_t FoldAscii(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

bool StartsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix) {
  // A text shorter than the prefix cannot match, and an empty prefix matches any text.
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (FoldAscii(text[i]) != FoldAscii(prefix[i])) return false;
  }
  return true;
}

bool IsRotationCode(int code) { return code == kRotation0 || code == kRotation90 || code == kRotation180 || code == kRotation270; }

bool IsSideways(int code) { return code == kRotation90 || code == kRotation270; }

// Any layout other than 565 is treated as 555.
PixelFormat FormatOf(FramePixelLayout layout) { return layout == FramePixelLayout::kRgb565 ? kRgb565 : kRgb555; }

OutputMode ModeOf(int mode) {
  switch (mode) {
    case kRawFrameBufferMode: return OutputMode::kRawFrameBuffer;
    case kDirectMode: return OutputMode::kDirectDraw;
    case kWindowMode: return OutputMode::kGdi;
    // Unknown mode numbers give no output mode.
    default: return OutputMode::kNone;
  }
}

}  // namespace

int ChooseOutputMode(std::u16string_view oemInfo, int settingMode) {
  // The maker's text is a fixed buffer of 256 characters on the phone.
  oemInfo = oemInfo.substr(0, 256);
  for (const ModeRule& rule : kModeRules) {
    // The first matching prefix decides, and a rule of 0 keeps the caller's mode for that match.
    if (StartsWithIgnoringCase(oemInfo, rule.prefix)) return rule.mode == 0 ? settingMode : rule.mode;
  }
  return settingMode;
}

ScreenOutput::ScreenOutput(Display& display, platform::OutputBackEnds& backEnds, const platform::DeviceProperties& device)
    : display_(display),
      backEnds_(backEnds),
      oemInfo_(device.oemInfo),
      screenWidth_(device.screenWidth),
      screenHeight_(device.screenHeight) {
  const int orientation = device.IntValue("orientation", kRotation0);
  // An orientation outside the four rotation codes falls back to no rotation.
  orientation_ = IsRotationCode(orientation) ? orientation : kRotation0;
}

// Tearing down here runs the OpenGL tear-down hook, so whatever that hook captured must still be
// alive at destruction.
ScreenOutput::~ScreenOutput() { TearDown(); }

void ScreenOutput::SetOpenGlHooks(std::function<bool(int, int)> setUp, std::function<void()> tearDown) {
  openGlSetUp_ = std::move(setUp);
  openGlTearDown_ = std::move(tearDown);
}

// Sideways codes swap the sides: a 480×800 screen turned by 90 degrees gives 800×480.
int ScreenOutput::CurrentWidth() const { return IsSideways(orientation_) ? screenHeight_ : screenWidth_; }
int ScreenOutput::CurrentHeight() const { return IsSideways(orientation_) ? screenWidth_ : screenHeight_; }

bool ScreenOutput::Fail(int error, std::string text) {
  output_.reset();
  display_.SetLastError(error);
  failureText_ = std::move(text);
  return false;
}

bool ScreenOutput::OpenPath(int& mode) {
  std::string errors;
  std::string error;
  // Each failed attempt adds its error text to errors; a success stores the output and writes the
  // mode actually opened back into mode.
  auto attempt = [&](std::unique_ptr<platform::FrameOutput> output, int asMode) {
    if (output) {
      output_ = std::move(output);
      mode = asMode;
    } else {
      // Two modes that open the same screen fail for the same reason; it is said once.
      if (errors.find(error) == std::string::npos) errors += (errors.empty() ? "" : "; ") + error;
      error.clear();
    }
    return output_ != nullptr;
  };
  switch (mode) {
    case kWindowMode:
      // Only the window surface takes the turned size; the other back ends use the physical screen
      // size. If it fails, the raw frame buffer and then the direct surface are tried.
      if (attempt(backEnds_.OpenWindowSurface(CurrentWidth(), CurrentHeight(), error), kWindowMode)) return true;
      [[fallthrough]];
    case kRawFrameBufferMode:
      if (attempt(backEnds_.OpenRawFrameBuffer(screenWidth_, screenHeight_, error), kRawFrameBufferMode)) return true;
      if (attempt(backEnds_.OpenDirectSurface(screenWidth_, screenHeight_, error), kDirectMode)) return true;
      break;
    case kDirectMode:
      // The direct mode tries the direct surface first and the raw frame buffer second.
      if (attempt(backEnds_.OpenDirectSurface(screenWidth_, screenHeight_, error), kDirectMode)) return true;
      if (attempt(backEnds_.OpenRawFrameBuffer(screenWidth_, screenHeight_, error), kRawFrameBufferMode)) return true;
      break;
    default:
      // An unknown mode replaces any collected errors with a text that names the mode.
      errors = "display mode " + std::to_string(mode) + " does not exist";
      break;
  }
  return Fail(kErrorNoOutputPath, "no screen output: " + errors);
}

int ScreenOutput::SetUpDisplay(int& mode) {
  TearDown();
  failureText_.clear();
  // The caller's mode is overwritten, first by the maker rule and then by the mode OpenPath
  // actually opened.
  mode = ChooseOutputMode(oemInfo_, mode);
  if (!OpenPath(mode)) return 0;
  const platform::FrameGeometry screen = output_->Geometry();
  // The back buffer follows the geometry the output reports, not the device's screen size.
  if (!display_.SetUpBackBuffer(screen.width, screen.height, FormatOf(screen.layout))) {
    Fail(kErrorNoBackBufferMemory, "no memory for a " + std::to_string(screen.width) + "x" +
                                       std::to_string(screen.height) + " back buffer");
    return 0;
  }
  display_.SetOutputMode(ModeOf(mode));
  // The presenter captures this; TearDown removes it before releasing output_, so the display
  // never presents through a released output.
  display_.SetPresenter([this](const Display& display) { return output_ && output_->Present(display.backBuffer()); });
  display_.SetSuspended(false);
  display_.SetRotation(orientation_);
  // The window mode's surface is turned by the system, so only the other modes are turned here.
  if (ModeOf(mode) != OutputMode::kGdi) output_->ShowTurned(orientation_);
  // Without hooks, or when set-up returns false, OpenGL counts as unavailable.
  openGlAvailable_ = openGlSetUp_ && openGlSetUp_(screen.width, screen.height);
  return 1;
}

bool ScreenOutput::SetRotation(int code) {
  if (!IsRotationCode(code)) return false;
  // The window mode needs a new surface and back buffer only when the turned size differs from the
  // current one, and a failure in either returns false before the rotation changes. The size comes
  // from orientation_, so SetOrientation has to come first.
  if (display_.outputMode() == OutputMode::kGdi && output_) {
    const int width = CurrentWidth();
    const int height = CurrentHeight();
    if (width != display_.physicalWidth() || height != display_.physicalHeight()) {
      if (!output_->Resize(width, height)) return false;
      if (!display_.SetUpBackBuffer(width, height, display_.pixelFormat())) return false;
    }
  }
  return display_.SetRotation(code);
}

bool ScreenOutput::Present() { return display_.Present(); }

void ScreenOutput::SuspendOutput() { display_.SetSuspended(true); }

void ScreenOutput::ResumeOutput() { display_.SetSuspended(false); }

void ScreenOutput::TearDown() {
  // With no output there is nothing to undo, so a repeated call, or the one in the destructor,
  // does nothing.
  if (!output_) return;
  display_.SetPresenter({});
  display_.SetOutputMode(OutputMode::kNone);
  output_.reset();
  // The OpenGL tear-down runs only when set-up reported success.
  if (openGlAvailable_ && openGlTearDown_) openGlTearDown_();
  openGlAvailable_ = false;
}

bool ScreenOutput::SetOrientation(int code) {
  if (!IsRotationCode(code)) return false;
  // The code is stored even without an output; the next SetUpDisplay and
  // CurrentWidth/CurrentHeight use it.
  orientation_ = code;
  // The window mode's surface is turned by the system itself (SetRotation gives it the new size).
  if (output_ && display_.outputMode() != OutputMode::kGdi) output_->ShowTurned(code);
  return true;
}

bool SaveShot(const Display& display, const std::filesystem::path& file) {
  // The display's pixel format is mapped back to a frame layout, and the physical back buffer is
  // written as it is stored.
  const FramePixelLayout layout =
      display.pixelFormat() == kRgb565 ? FramePixelLayout::kRgb565 : FramePixelLayout::kRgb555;
  return platform::WritePng(file, display.physicalWidth(), display.physicalHeight(), display.backBuffer(), layout);
}

}  // namespace mivo
