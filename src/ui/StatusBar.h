// The status bar the program draws at the top of its screens, since it covers the whole screen:
// signal bars, the operator's logo or name with the network type, the clock, the status icons and
// the battery gauge, over a dark band. The bar fades in and out as its screen shows or hides it.
#pragma once

#include <array>
#include <cstdint>

#include <string_view>

#include "device/StatusState.h"
#include "pixels/Display.h"
#include "pixels/Surface.h"
#include "ui/Layout.h"
#include "ui/Skin.h"
#include "ui/Text.h"

namespace mivo {

// What the bar shows: the status values as the state watchers keep them (icon codes of the slots,
// signal bars, network type 1..7 as the connection frame after the operator, the battery), and the
// pictures of the operator and the clock. Without status values only the band is drawn.
struct StatusBarState {
  StatusState* status = nullptr;  // the bar's frames also move its battery's pulse
  const Surface* operatorLogo = nullptr;  // shown instead of the name when set
  const Surface* operatorText = nullptr;
  const Surface* clockText = nullptr;
};

// The operator's logo and the texts of operator and clock, made when they change.
struct StatusBarPictures {
  Surface operatorLogo;
  Surface operatorText;
  Surface clockText;
};

// Renders a text of the bar (the operator's name, the clock): white in the small font, on black.
bool RenderStatusBarText(TextDrawing& drawing, const Font& smallFont, std::u16string_view text, Surface& surface);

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
// The battery charges: its gauge pulses, so the bar keeps moving.
bool StatusBarCharging(const StatusBarState& state);

}  // namespace mivo
