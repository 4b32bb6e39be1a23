// The bottom button bar: five tabs of equal width across the bottom of the screen (Playlists,
// Songs, Artists, Albums, More) over the top-bar gradient, the tab of the screen shown highlighted
// in blue.
//
// A press in the bar logs "ResetBotButton", clears every mark and marks the tab under the finger
// (which glows, fading), unless that tab is the one whose top list is shown (it does not react). A
// release chooses a tab only when that tab is marked and the release lies inside it.
#pragma once

#include <array>
#include <cstdint>

#include "pixels/Display.h"
#include "pixels/Surface.h"
#include "ui/Captions.h"
#include "ui/PressGlow.h"

namespace mivo {

enum class Tab : int8_t { None = -1, Playlists = 0, Songs = 1, Artists = 2, Albums = 3, More = 4 };

inline constexpr int kTabBarHeight = 40;  // units

class BottomBar {
 public:
  // The bar for a logical screen of width × height and the layout shift.
  void Layout(int screenWidth, int screenHeight, int shift);

  int top() const { return top_; }
  int tabWidth() const { return tabWidth_; }
  // The tab whose button spans x (None outside the bar's width).
  Tab TabAt(int x) const;

  // True when (x, y) lies in the bar (the press is the bar's, whether or not a tab was marked).
  // `unreactive` is the tab that does not react (None: all react).
  bool Press(int x, int y, Tab unreactive, bool debugOn);
  // The tab chosen by this release, or None; every mark is cleared.
  Tab Release(int x, int y);
  Tab marked() const { return marked_; }

  // Draws the bar with the strip (the top-bar gradient one pixel wide), the caption surfaces (white
  // on black, keyed), `selected` highlighted and the pressed tab's glow, at fade level `level` (32:
  // fully shown): the background at the level, the highlight at most 20, the captions and the glow at
  // most the level.
  void Draw(Display& display, const Surface& strip, const TabCaptionSurfaces& captions, Tab selected,
            uint16_t highlightColour, int level) const;
  // The glow drawn over a pressed tab (the skin's, which outlives the bar); none when null.
  void SetGlowPicture(const Surface* glow) { glowPicture_ = glow; }
  // After a frame: the glow's next level.
  void Tick() { glow_.Tick(); }
  bool Moving() const { return glow_.Active(); }

 private:
  int screenWidth_ = 0;
  int top_ = 0;
  int height_ = 0;
  int tabWidth_ = 1;
  int lead_ = 0;  // the tabs start this far left of the screen (2 << s)
  Tab marked_ = Tab::None;
  PressGlow glow_;
  const Surface* glowPicture_ = nullptr;
  Tab glowing_ = Tab::None;
};

}  // namespace mivo
