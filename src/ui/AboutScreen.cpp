/*
 * Builds, shows and closes the About notice. Open remembers the screen to go back to and wraps
 * Build in a slide transition. Build lays the notice panel out from the display's current logical
 * size and the layout's scale. Touch hands each finger phase to the panel, and a release on a
 * button reaches TakeAboutAction, which may open the project page and then slides back to the
 * remembered screen. ProjectPageAddress decides what the first button opens, using the running
 * program's path read from /proc/self/exe.
 */
#include "ui/AboutScreen.h"

#include <system_error>

#include "common/Product.h"
#include "platform/DebugLog.h"
#include "platform/Text.h"

namespace mivo {

namespace {

// Sizes in units of the layout.
constexpr int kMargin = 20;
// Text line heights in layout units; Build turns them into pixels with Scaled. kIndicatorLeft is
// how far inside the right edge the scroll indicator starts.
constexpr int kBodyHeight = 12;
constexpr int kTitleHeight = 18;
constexpr int kIndicatorLeft = 5;
constexpr ColourRef kTextColour = 0x000A0A0A;
constexpr ColourRef kHeadingColour = 0x00B88840;
constexpr ColourRef kWhite = 0x00FFFFFF;

// The program's own path, read from the /proc/self/exe link. Any error gives an empty path, and
// ProjectPageAddress then finds no file.
std::filesystem::path RunningProgram() {
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : program;
}

}  // namespace

std::optional<std::u16string> ProjectPageAddress(std::u16string_view page, const std::filesystem::path& program) {
  // Anything with a scheme separator counts as a web address and is returned unchanged, before the
  // program path is looked at.
  if (page.find(u"://") != std::u16string_view::npos) return std::u16string(page);
  if (program.empty()) return std::nullopt;
  const std::filesystem::path named(platform::text::ToUtf8(page));
  // Two levels up from the program file. For /usr/bin/mivo that is /usr, so the default page
  // becomes /usr/share/doc/mivo/README.md.
  const std::filesystem::path above = program.parent_path().parent_path();
  // The page's full relative path is tried first, then only its file name directly there. For
  // /src/build/mivo, above is /src, so /src/README.md matches.
  for (const std::filesystem::path& candidate : {above / named, above / named.filename()}) {
    std::error_code error;
    // With an error_code this does not throw; a missing or unreadable candidate just falls through
    // to the next one.
    if (std::filesystem::is_regular_file(candidate, error)) return platform::text::FromUtf8(candidate.string());
  }
  return std::nullopt;
}

void AboutScreen::Open() {
  // Begin comes before the build and Finish runs even when Build fails, so the transition is
  // always closed.
  context_.transition->Begin();
  if (Build()) {
    // Reopening while About is already shown keeps the earlier return target rather than returning
    // to About itself.
    if (context_.screen.screen != ScreenState::About) returnTo_ = context_.screen.screen;
    context_.screen.screen = ScreenState::About;
    context_.state().panel = kPanelNotice;
    const NoticePanel& notice = context_.state().notice;
    DebugLine(u"ABOUT maxClipY=%d realMin=%d realMax=%d", notice.minimumOffset(), notice.lowLimit(), notice.highLimit());
  }
  context_.transition->Finish(SlideFrom::Below);
  context_.host.KeepAnimating();
}

bool AboutScreen::Build() {
  PresentationState& p = context_.presentation;
  // Without a text renderer nothing can be drawn, and Open then leaves the screen state unchanged.
  if (!p.text) return false;
  ScreensState& state = context_.state();
  const Layout& layout = p.layout;
  const Display& display = p.display;
  // Logical sizes, so a turned display gives the panel its turned width and height.
  const int width = display.logicalWidth(), height = display.logicalHeight();
  const NoticeLook look{width,
                        height,
                        layout.topBarHeight,
                        layout.Scaled(kMargin),
                        layout.Scaled(kBodyHeight),
                        layout.Scaled(kTitleHeight),
                        kTextColour,
                        kHeadingColour,
                        kWhite};
  const LanguageStrings& s = context_.strings;
  const NoticeTexts texts{kProductBanner, kLicenceCaption, kFreewareNotice, kDisclaimerCaption, kDisclaimer,
                          s.Donate,       s.Cancel};
  TextDrawing drawing{*p.text, display.pixelFormat()};
  // A failed panel build returns before the indicator and touch area are set.
  if (!state.notice.Build(drawing, p.skin.panelButton, look, texts)) return false;
  // The scroll indicator is a strip at the right edge, running from Scaled(5) inside it to one
  // layout unit inside it.
  state.notice.SetIndicator(width - layout.Scaled(kIndicatorLeft), width - layout.unit,
                            display.MakeColour(82, 112, 246));
  // The whole screen below the top bar takes touches.
  state.notice.SetTouchArea({0, layout.topBarHeight, width, height});
  return true;
}

void AboutScreen::Touch(TouchPhase phase, int x, int y) {
  NoticePanel& notice = context_.state().notice;
  const uint32_t now = context_.device.Time().TickCount();
  switch (phase) {
    case TouchPhase::Press:
      notice.TouchDown(x, y, now);
      DebugLine(u"STATE_ABOUT pressed %d", static_cast<int>(notice.pressed()));
      break;
    case TouchPhase::Move:
      notice.TouchMove(x, y, now);
      DebugLine(u"MOVE About %d", y);
      break;
    case TouchPhase::Release:
      // Only a release that ends on a button acts, and the button's enum value is what
      // TakeAboutAction compares.
      if (const NoticeButton button = notice.TouchUp(x, y, now); button != NoticeButton::None)
        TakeAboutAction(static_cast<int>(button));
      break;
  }
}

void AboutScreen::TakeAboutAction(int action) {
  DebugLine(u"TakeAboutAction %d", action);
  // Only the left button opens the page; any other value just closes. When no address can be made,
  // the screen still closes.
  if (action == static_cast<int>(NoticeButton::Left)) {
    if (const std::optional<std::u16string> page = ProjectPageAddress(kProjectPage, RunningProgram()))
      context_.device.SystemShell().OpenUrl(*page);
  }
  context_.transition->Begin();
  // Inside the same Begin/Finish pair Open uses: the notice is released and the panel cleared
  // before returning, and the slide comes from above, the reverse of Open's.
  context_.state().notice.Release();
  context_.state().panel = kPanelNone;
  screens_.ReturnTo(returnTo_);
  context_.transition->Finish(SlideFrom::Above);
  context_.host.KeepAnimating();
}

}  // namespace mivo
