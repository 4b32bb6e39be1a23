/*
 * Brings the presentation state up and takes it down again. ScreenOutputOf makes the screen output
 * lazily. SetUpScreen installs the OpenGL hooks before the output is chosen and opened, then plugs
 * the window's input into the message loop. SetUpLayoutAndFonts reads the output's OpenGL
 * availability, so it gives a real answer only after SetUpScreen. LoadProgramSkin uses the layout
 * and fonts, so it follows them. ReleaseScreen unplugs the input before tearing the output down.
 */
#include "ui/Presentation.h"

#include "platform/DebugLog.h"
#include "platform/Text.h"

namespace mivo {

InstalledEventSource::InstalledEventSource(platform::WindowSystem& windows,
                                           std::unique_ptr<platform::EventSource> source)
    : windows_(windows), source_(std::move(source)) {
  // The window system gets a raw pointer, which stays valid because this object owns the source
  // until its destructor removes it again.
  windows_.SetEventSource(source_.get());
}

InstalledEventSource::~InstalledEventSource() { windows_.SetEventSource(nullptr); }

ScreenOutput& ScreenOutputOf(PresentationState& presentation, platform::Device& device) {
  // Made once; later calls return the same output.
  if (!presentation.screenOutput) {
    presentation.screenOutput =
        std::make_unique<ScreenOutput>(presentation.display, device.Outputs(), device.Properties());
  }
  return *presentation.screenOutput;
}

bool FlowDrawsWithOpenGl(const PresentationState& presentation) { return presentation.flowGl.available(); }

namespace {

bool SetUpOpenGl(PresentationState& presentation, platform::Device& device, int width, int height) {
  std::string why;
  std::unique_ptr<platform::Gles> gl = device.Outputs().OpenGles(width, height, why);
  const bool ready = presentation.flowGl.InitGL(std::move(gl), width, height, presentation.display.pixelFormat());
  if (!ready) {
    // A failure that gave no reason still gets a text for the log.
    if (why.empty()) why = "the context gave no texture names";
    LogLine(u"OpenGL ES: %s", platform::text::FromUtf8(why));
  }
  // The report is written whether OpenGL came up or not.
  WriteOpenGlReport(device.Files(), device.Time().Now(), width, height, ready);
  return ready;
}

}  // namespace

bool SetUpScreen(PresentationState& presentation, platform::Device& device, platform::WindowHandle mainWindow,
                 int displayModeSetting, std::u16string& error) {
  ScreenOutput& screen = ScreenOutputOf(presentation, device);
  // Both hooks capture presentation and device by reference, so both must outlive the output that
  // calls them from SetUpDisplay and TearDown.
  screen.SetOpenGlHooks(
      [&presentation, &device](int width, int height) { return SetUpOpenGl(presentation, device, width, height); },
      [&presentation] { presentation.flowGl.TearDown(); });
  // The setting is one below the output's mode numbers, so setting 0 asks for mode 1. SetUpDisplay
  // may still change the mode through the maker rules.
  int mode = displayModeSetting + 1;
  if (screen.SetUpDisplay(mode) != 1) {
    error = platform::text::FromUtf8(screen.failureText());
    return false;
  }
  // The input is opened at most once; a later call keeps the existing input. With no output there
  // is nothing to open it from.
  if (presentation.windowInput || screen.output() == nullptr) return true;
  std::string why;
  std::unique_ptr<platform::EventSource> source = screen.output()->OpenInput(device.Windows(), mainWindow, why);
  if (!source) {
    // The screen still shows the screens; only its input is missing, which the user must hear of.
    if (!why.empty()) device.Diag().Notice("no input: " + why);
    return true;
  }
  presentation.windowInput = std::make_unique<InstalledEventSource>(device.Windows(), std::move(source));
  return true;
}

void SetUpLayoutAndFonts(PresentationState& presentation, const platform::Device& device) {
  // One shift derived from the dots per inch scales both the layout and the fonts.
  const int shift = LayoutShiftForDpi(device.Properties().dotsPerInch);
  // OpenGL counts as unavailable while the output has not been made.
  const bool openGl = presentation.screenOutput && presentation.screenOutput->openGlAvailable();
  presentation.layout =
      ComputeLayout(shift, presentation.display.logicalWidth(), presentation.display.logicalHeight(), openGl);
  presentation.fonts = MakeProgramFonts(shift);
  // The text renderer is made once and kept across later calls.
  if (!presentation.text) presentation.text = std::make_unique<platform::TextRenderer>();
}

namespace {

// A program file copied away from its skin starts with no pictures at all; the user hears where the
// skin was looked for.
void ReportMissingSkin(platform::Device& device) {
  const std::u16string onDevice = device.ProgramFolder() + u"\\gfx";
  // When the device's own gfx folder exists, nothing is reported.
  if (device.Files().IsDirectory(onDevice)) return;
  std::string looked = device.Files().HostPath(onDevice).string();
  for (const std::filesystem::path& candidate : InstalledSkinCandidates()) looked += ", " + candidate.string();
  device.Diag().Notice("no skin found (looked in " + looked + "); the screens show no pictures");
}

}  // namespace

void LoadProgramSkin(PresentationState& presentation, platform::Device& device, bool debugOn) {
  // The installed skin is searched for only until one is found; after that the cached path is
  // reused.
  if (!presentation.installedSkin) presentation.installedSkin = InstalledSkinFolder();
  if (!presentation.installedSkin) ReportMissingSkin(device);
  // emplace replaces any earlier skin folder.
  presentation.skinFolder.emplace(device.Files(), device.ProgramFolder(),
                                  presentation.installedSkin);
  PictureContext context{presentation.display, device.Files(), presentation.pictures};
  LoadSkin(context, *presentation.skinFolder, presentation.layout, presentation.fonts, presentation.skin, debugOn);
}

void DrawEmptyScreen(PresentationState& presentation) {
  Display& display = presentation.display;
  // Before a back buffer exists there is nothing to draw into or present.
  if (display.pixelCount() == 0) return;
  display.Clear(0);
  DrawStatusBar(display, presentation.skin, presentation.layout, presentation.statusBar,
                presentation.statusBarFade.level);
  display.Present();
}

bool SaveScreenShot(const PresentationState& presentation, const std::filesystem::path& file) {
  if (presentation.display.pixelCount() == 0) return false;
  return SaveShot(presentation.display, file);
}

void ShowWindowTitle(PresentationState& presentation) {
  presentation.windowTitle.ShowOn(presentation.screenOutput ? presentation.screenOutput->output() : nullptr);
}

void ReleaseScreen(PresentationState& presentation) {
  // The input was opened from the output, so it goes first.
  presentation.windowInput.reset();
  if (presentation.screenOutput) presentation.screenOutput->TearDown();
}

}  // namespace mivo
