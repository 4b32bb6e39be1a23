// The button menu: a column of picture buttons over a band of the top-bar gradient, rising from the
// bottom bar. Each button is the skin's menu button ("buttonL.png") with the entry's own picture at
// its left and its caption after it. The whole menu is composed once (Build) into one surface, so a
// frame draws it with one copy, plus the glow of the pressed entry.
//
// A press on an entry marks it; the release chooses it only when it lies on the same entry.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "pixels/Display.h"
#include "pixels/Picture.h"
#include "pixels/Surface.h"
#include "ui/PressGlow.h"
#include "ui/ScreenRect.h"
#include "ui/SkinFolder.h"
#include "ui/Text.h"

namespace mivo {

struct MenuEntry {
  std::u16string_view caption;
  std::u16string_view picture;  // the entry's picture in the skin folder ("mabout.png")
};

struct MenuLook {
  int screenWidth = 0;
  int bottom = 0;      // the menu's band ends here (the bottom bar's top)
  int topLimit = 0;    // and never rises above this (the top bar's bottom)
  int itemHeight = 0;  // a button's height, when the room allows it
  int itemGap = 0;     // between the buttons, and twice below and above them
  Font font;           // the captions
  const Surface* button = nullptr;  // the button's picture, shrunk to the item's size
  const Surface* strip = nullptr;   // the gradient the band is made of (stretched to its height)
};

class Menu {
 public:
  // BuildMenu: the band is count × (item height + gap) + 2 × gap high, the buttons centred across
  // it. False when the menu cannot be made (no entries or no memory); it is then empty.
  bool Build(TextDrawing& drawing, PictureContext& pictures, const SkinFolder& folder, const MenuLook& look,
             std::span<const MenuEntry> entries);
  void Release();
  bool built() const { return band_.HasPixels(); }

  void Draw(Display& display, const Surface* glow);
  // The entry under (x, y), or -1.
  int EntryAt(int x, int y) const;
  // True when the press lies on the menu's band; an entry under it is marked.
  bool Press(int x, int y);
  // The marked entry when the release lies on it, else -1; the mark is cleared either way.
  int Choose(int x, int y);
  bool Moving() const { return glow_.Active(); }

  int top() const { return top_; }
  int count() const { return count_; }
  int marked() const { return marked_; }
  ScreenRect EntryRect(int entry) const;

 private:
  bool Compose(TextDrawing& drawing, PictureContext& pictures, const SkinFolder& folder, const MenuLook& look,
               std::span<const MenuEntry> entries, const Surface& face);

  Surface band_;
  int top_ = 0;
  int count_ = 0;
  int buttonX_ = 0, buttonWidth_ = 0, buttonHeight_ = 0, gap_ = 0;
  int marked_ = -1;
  PressGlow glow_;
  int glowing_ = -1;
};

}  // namespace mivo
