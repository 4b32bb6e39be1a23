// The status bar the program draws at the top of its screens, since it covers the whole screen:
// signal bars, the operator's logo or name with the network type, the clock, the status icons and
// the battery gauge, over a dark band. The bar fades in and out as its screen shows or hides it.
#pragma once

#include <array>
#include <cstdint>

#include "pixels/Display.h"
#include "ui/Layout.h"
#include "ui/Skin.h"
#include "pixels/Surface.h"

namespace mivo {

// The status values as the state watchers keep them; the bar only draws them.
struct StatusBarState {
  // Icon codes of the status slots (ringer profile, Bluetooth, Wi-Fi, headset, data connection);
  // 0 shows nothing. The last slot only shortens the operator's name.
  std::array<uint8_t, 5> icons{};
  uint8_t signalBars = 0;   // 0..5
  uint8_t networkType = 0;  // 0 none, 1..7 the connection frame shown after the operator
  uint8_t batteryPercent = 255;  // above 100 (as before the battery is first read) no gauge is drawn
  uint8_t externalPower = 0;   // 0 on battery, 1 charging, 2 full on external power
  Brush batteryBrush;          // the gauge's colour
  int batteryBlink = 29;       // the gauge's alpha; it pulses while charging
  const Surface* operatorLogo = nullptr;  // shown instead of the name when set
  const Surface* operatorText = nullptr;
  const Surface* clockText = nullptr;
};

inline constexpr int kStatusBarFadeStep = 4;
inline constexpr int kStatusBarFullLevel = 32;

// The bar's fade: level 0 is invisible, 32 fully shown.
struct StatusBarFade {
  int level = 0;
  bool shown = true;
};

// Where each icon of the icon strip ("system.png") lies, in units of 1 << s: index 1 to 9 are the
// status icons, 10 the battery's outline.
struct StripIcon {
  int x = 0;
  int width = 0;
};
inline constexpr int kBatteryOutlineIcon = 10;
StripIcon SystemStripIcon(int index, int layoutShift);

// Draws the bar at fade level `level` into the back buffer; nothing at level 0. A brush that was
// selected before is selected again afterwards.
void DrawStatusBar(Display& display, const Skin& skin, const Layout& layout, const StatusBarState& state, int level);

// One frame's animation: the fade moves 4 towards shown or hidden, and while the battery charges its
// gauge pulses (the alpha climbs by 1 a frame and starts again at 3 after passing 44). True while the
// fade has not reached its end.
bool AdvanceStatusBar(StatusBarFade& fade, StatusBarState& state);

}  // namespace mivo
