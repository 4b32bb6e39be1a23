// The pop-up panels over the screens: the menus and the notice (the About screen). While one is
// shown it takes every touch and is drawn over the screen; `panel` in the screens' state says which
// (kPanelMenu, kPanelNotice).
//
// The menus: More on the library screens opens Refresh Library, Set Library, About, Quit and
// Cancel; on the folder browser About, Quit and Cancel; the On-The-Go list's Clear asks with Clear
// Playlist and Cancel. A tap on an entry does what it says (Set Library opens the folder browser,
// Refresh Library scans the library folder again, Quit closes the program, Cancel only closes the
// menu); a tap beside the menu closes it too.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "pixels/Display.h"
#include "ui/AboutScreen.h"
#include "ui/LibraryScreens.h"
#include "ui/ScreensContext.h"
#include "ui/ScreensHost.h"

namespace mivo {

enum class MenuChoice : uint8_t { RefreshLibrary, SetLibrary, About, Quit, Cancel, ClearPlaylist };

// An entry of a menu: what it does, its caption among the language strings, its picture in the skin.
struct MenuItem {
  MenuChoice choice;
  std::u16string LanguageStrings::*caption;
  std::u16string_view picture;
};
// The entries of a menu, in their order.
std::span<const MenuItem> MenuItemsOf(MenuKind kind);

class Panels {
 public:
  Panels(ScreensContext& context, LibraryScreens& screens) : context_(context), screens_(screens), about_(context, screens) {}

  void OpenMenu(MenuKind kind);
  bool Shown() const { return context_.presentation.screens.panel != kPanelNone; }
  void Touch(TouchPhase phase, int x, int y);
  void Draw(Display& display);
  // The redraw timer: the notice's glide.
  void Tick();
  bool Moving() const;
  // After the display turned: the panel shown is made anew for the new size.
  void FollowDisplaySize();
  // Escape: the shown panel goes as its Cancel would take it away.
  void Cancel();
  // What a menu entry does (the menu is closed first).
  void Choose(MenuChoice choice);

  AboutScreen& about() { return about_; }
  // The choices of the menu shown, in its order.
  MenuKind menuKind() const { return kind_; }

 private:
  void TouchMenu(TouchPhase phase, int x, int y);
  void CloseMenu();

  ScreensContext& context_;
  LibraryScreens& screens_;
  AboutScreen about_;
  MenuKind kind_ = MenuKind::Library;
  bool pressedBeside_ = false;
};

}  // namespace mivo
