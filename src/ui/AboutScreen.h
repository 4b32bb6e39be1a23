// The About screen (state 7): a notice panel below the status bar with the program's version line
// as its title, its licence notice and its disclaimer as the two sections (the texts shown at the
// first start), and two buttons. The first opens the project's page in the desktop's browser, the
// second only closes; both return to the screen it was opened from, as that screen was left.
//
// Its touches are logged as "STATE_ABOUT pressed %d" (the button under the finger: 0 none, 1 the
// first, 2 the second) and "MOVE About %d" (the finger's y); opening it logs its scroll limits
// ("ABOUT maxClipY=%d realMin=%d realMax=%d") and an action "TakeAboutAction %d".
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/ScreenState.h"
#include "ui/LibraryScreens.h"
#include "ui/ScreensContext.h"

namespace mivo {

// The project's page. A web address is opened as it is; until the project has one, this names the
// README that installing puts beside the program (PREFIX/share/doc/mivo/README.md).
inline constexpr std::u16string_view kProjectPage = u"share/doc/mivo/README.md";

// What the first button opens for `page` (kProjectPage) and the running program's file: a web
// address as it is; else the file the page names above the program's folder (bin/..), or, for a
// program run from its build folder, the file of that name in the source tree above it. Nothing
// when there is no such file.
std::optional<std::u16string> ProjectPageAddress(std::u16string_view page, const std::filesystem::path& program);

class AboutScreen {
 public:
  AboutScreen(ScreensContext& context, LibraryScreens& screens) : context_(context), screens_(screens) {}

  // Builds the page for the screen's size, remembers the screen shown and shows state 7 with the
  // notice (panel 2), sliding up from below.
  void Open();
  // A touch while it is shown; a release on a button takes its action.
  void Touch(TouchPhase phase, int x, int y);
  // TakeAboutAction: 1 opens the project's page and closes, 2 closes.
  void TakeAboutAction(int action);
  // The page made anew for the screen's size (after the display turned); false when it cannot be.
  bool Build();

 private:
  ScreensContext& context_;
  LibraryScreens& screens_;
  ScreenState returnTo_ = ScreenState::Songs;
};

}  // namespace mivo
