/*
 * Opens the pop-up panels, routes touches to them, draws them and closes them; the screens' state
 * field `panel` says which one is shown. MenuItemsOf maps a menu kind to a constant list of
 * entries. OpenMenu builds the menu from that list's captions and pictures, and TouchMenu turns a
 * chosen index back into an entry of the same list, so the built order and the list must agree.
 * Calls for the notice panel go to the About screen. Choose closes the menu before it acts, so a
 * choice that opens another panel or screen starts with no menu shown.
 */
#include "ui/Panels.h"

#include <array>
#include <span>

#include "library/LibraryRebuild.h"

namespace mivo {

namespace {

// Menu sizes in units of the layout.
constexpr int kMenuItemHeight = 40;
constexpr int kMenuItemGap = 4;
// A bold weight for the menu captions.
constexpr int kMenuCaptionWeight = 700;

constexpr MenuItem kRefresh{MenuChoice::RefreshLibrary, &LanguageStrings::RefreshLibrary, u"mrefresh.png"};
constexpr MenuItem kSetLibrary{MenuChoice::SetLibrary, &LanguageStrings::SetLibrary, u"mfolder.png"};
constexpr MenuItem kAbout{MenuChoice::About, &LanguageStrings::About, u"mabout.png"};
constexpr MenuItem kQuit{MenuChoice::Quit, &LanguageStrings::Quit, u"mquit.png"};
constexpr MenuItem kCancel{MenuChoice::Cancel, &LanguageStrings::Cancel, u"mcancel.png"};
constexpr MenuItem kClear{MenuChoice::ClearPlaylist, &LanguageStrings::ClearPlaylist, u"mclear.png"};

// The order here is both the order shown and the index that TouchMenu maps back to a choice.
constexpr std::array kLibraryMenu{kRefresh, kSetLibrary, kAbout, kQuit, kCancel};
constexpr std::array kFolderBrowserMenu{kAbout, kQuit, kCancel};
constexpr std::array kClearOnTheGoMenu{kClear, kCancel};

}  // namespace

std::span<const MenuItem> MenuItemsOf(MenuKind kind) {
  switch (kind) {
    case MenuKind::Library: return kLibraryMenu;
    case MenuKind::FolderBrowser: return kFolderBrowserMenu;
    case MenuKind::ClearOnTheGo: return kClearOnTheGoMenu;
  }
  // Reached only for a value outside the enumerators. The empty span makes TouchMenu's bounds
  // check reject every index.
  return {};
}

void Panels::OpenMenu(MenuKind kind) {
  PresentationState& p = context_.presentation;
  ScreensState& state = context_.state();
  // Without a text renderer or a skin folder, nothing opens and `panel` stays as it was.
  if (!p.text || !p.skinFolder) return;
  const Layout& layout = p.layout;
  std::vector<MenuEntry> entries;
  // The caption is a member pointer into the language strings, so captions are taken from the
  // current strings each time the menu opens.
  for (const MenuItem& item : MenuItemsOf(kind)) entries.push_back({context_.strings.*item.caption, item.picture});
  MenuLook look;
  look.screenWidth = p.display.logicalWidth();
  // The menu rests on the bottom bar's top edge and may not rise above the top bar.
  look.bottom = state.bottomBar.top();
  look.topLimit = layout.topBarHeight;
  look.itemHeight = layout.Scaled(kMenuItemHeight);
  look.itemGap = layout.Scaled(kMenuItemGap);
  look.font = Font{layout.headingFontHeight, kMenuCaptionWeight};
  look.button = &p.skin.menuButton;
  look.strip = &p.skin.topBar;
  TextDrawing drawing{*p.text, p.display.pixelFormat()};
  PictureContext pictures{p.display, context_.device.Files(), p.pictures};
  // If Build fails, kind_, pressedBeside_ and `panel` all keep their earlier values.
  if (!state.menu.Build(drawing, pictures, *p.skinFolder, look, entries)) return;
  kind_ = kind;
  pressedBeside_ = false;
  state.panel = kPanelMenu;
  context_.host.KeepAnimating();
}

void Panels::CloseMenu() {
  ScreensState& state = context_.state();
  state.menu.Release();
  // The menu is released in every case, but `panel` is reset only when it showed the menu, so a
  // notice stays up.
  if (state.panel == kPanelMenu) state.panel = kPanelNone;
}

void Panels::Cancel() {
  switch (context_.state().panel) {
    case kPanelMenu: return CloseMenu();
    case kPanelNotice: return about_.TakeAboutAction(2);
    default: return;
  }
}

void Panels::Touch(TouchPhase phase, int x, int y) {
  switch (context_.state().panel) {
    case kPanelMenu: return TouchMenu(phase, x, y);
    case kPanelNotice: return about_.Touch(phase, x, y);
    default: return;
  }
}

void Panels::TouchMenu(TouchPhase phase, int x, int y) {
  Menu& menu = context_.state().menu;
  if (phase == TouchPhase::Press) {
    // A press that misses the menu is remembered, so the release that follows closes the menu
    // wherever it lands.
    pressedBeside_ = !menu.Press(x, y);
    return;
  }
  if (phase != TouchPhase::Release) return;
  if (pressedBeside_) {
    pressedBeside_ = false;
    CloseMenu();
    return;
  }
  // A negative index or one past the list means no entry was hit; nothing happens and the menu
  // stays open.
  const int chosen = menu.Choose(x, y);
  const std::span<const MenuItem> items = MenuItemsOf(kind_);
  if (chosen >= 0 && static_cast<size_t>(chosen) < items.size()) Choose(items[static_cast<size_t>(chosen)].choice);
}

void Panels::Choose(MenuChoice choice) {
  CloseMenu();
  switch (choice) {
    case MenuChoice::RefreshLibrary:
      RefreshLibrary(context_.library, context_.device.Files(), context_.libraryHost);
      break;
    case MenuChoice::SetLibrary:
      // Begin and Finish bracket the switch of screen, so the folder browser slides in from below.
      context_.transition->Begin();
      screens_.ShowFolderBrowser();
      context_.transition->Finish(SlideFrom::Below);
      break;
    case MenuChoice::About:
      about_.Open();
      break;
    case MenuChoice::Quit:
      context_.host.QuitProgram();
      break;
    case MenuChoice::ClearPlaylist:
      screens_.ClearOnTheGoList();
      break;
    case MenuChoice::Cancel:
      break;
  }
  // Runs after every choice, Cancel included.
  context_.host.KeepAnimating();
}

void Panels::FollowDisplaySize() {
  switch (context_.state().panel) {
    // Rebuilds the same kind of menu with the new display size.
    case kPanelMenu: return OpenMenu(kind_);
    case kPanelNotice:
      // A notice that cannot be rebuilt for the new size is dismissed as its right button would
      // dismiss it.
      if (!about_.Build()) about_.TakeAboutAction(static_cast<int>(NoticeButton::Right));
      return;
    default: return;
  }
}

void Panels::Draw(Display& display) {
  ScreensState& state = context_.state();
  const Surface* glow = &context_.presentation.skin.pressed;
  if (state.panel == kPanelMenu) state.menu.Draw(display, glow);
  if (state.panel == kPanelNotice) state.notice.Draw(display, glow);
}

void Panels::Tick() {
  if (context_.state().panel == kPanelNotice) context_.state().notice.Tick();
}

bool Panels::Moving() const {
  const ScreensState& state = context_.presentation.screens;
  if (state.panel == kPanelMenu) return state.menu.Moving();
  if (state.panel == kPanelNotice) return state.notice.Moving();
  return false;
}

}  // namespace mivo
