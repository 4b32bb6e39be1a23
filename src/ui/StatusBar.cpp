/*
 * Draws the status bar from the shared StatusState and the prepared operator and clock pictures,
 * and advances its fade and the battery pulse a frame at a time. DrawStatusBar paints the dark
 * band first, then, when status values exist, the operator and connection frame, signal bars,
 * battery, status icons and centred clock, each at an alpha capped by the fade level.
 * AdvanceStatusBar moves that level and, while charging, the shared blink value DrawBattery uses
 * as the gauge's alpha.
 */
#include "ui/StatusBar.h"

#include <algorithm>

#include "pixels/Blit.h"
#include "pixels/Fills.h"

namespace mivo {

namespace {

constexpr int kSignalBars = 5;
constexpr int kBackgroundAlphaLimit = 20;
constexpr int kItemAlphaLimit = 29;
constexpr int kBlinkRestart = 3;
constexpr int kBlinkLast = 44;
constexpr int kDrawnIconSlots = 4;
constexpr ColourRef kStatusTextColour = 0x00FFFFFF;  // white
constexpr ColourRef kStatusTextBackground = 0;      // the bar's dark band

// The icon strip: nine status icons of 14 units, then the battery outline of 20 units.
constexpr int kStatusIconWidth = 14;
constexpr int kBatteryOutlineWidth = 20;
// The outline is drawn this far left of the gauge, so the gauge fills its inside.
constexpr int kBatteryOutlineInset = 2;


void Fill(Display& display, const Brush& brush, int x1, int y1, int x2, int y2, int alpha) {
  FillColourRect(display, brush.colour, x1, y1, x2, y2, alpha);
}

// Top of an item of this height centred in the top bar: a 14-pixel item in a 24-pixel bar gets (24
// - 14) / 2 = 5.
int CentredY(const Layout& layout, int height) { return (layout.topBarHeight - height) / 2; }

void DrawSignal(Display& display, const Skin& skin, const Layout& layout, int signalX, int bars, int alpha) {
  const int bottom = layout.Scaled(12);
  for (int i = 0; i < kSignalBars; ++i) {
    const int x = signalX + i * layout.Scaled(4);
    // A lit bar i rises from Scaled(10) - i × Scaled(2), so bars grow to the right; where Scaled
    // returns its argument, bar 0 spans 10..12, bar 4 spans 2..12, and an unlit bar is a stub from
    // 11 to 12.
    const int top = i < bars ? layout.Scaled(10) - i * layout.Scaled(2) : layout.Scaled(11);
    Fill(display, skin.lightGrey, x, top, x + layout.Scaled(3), bottom, alpha);
  }
}

// Text surfaces have no coverage: their background is keyed out.
void DrawText(Display& display, const Surface& text, int x, int y, int alpha) {
  Blit(display, text, x, y, 0, 0, 0, 0, BLIT_KEY, alpha);
}

void DrawOperator(Display& display, const Skin& skin, const Layout& layout, const StatusBarState& state,
                  int networkType, int x, int alpha) {
  // An empty logo or text counts as absent; the logo wins over the name, and either pushes the
  // connection frame right by its width.
  const Surface* logo = state.operatorLogo && state.operatorLogo->HasPixels() ? state.operatorLogo : nullptr;
  const Surface* text = state.operatorText && state.operatorText->HasPixels() ? state.operatorText : nullptr;
  if (logo) {
    Blit(display, *logo, x, CentredY(layout, logo->height()), 0, 0, 0, 0, BLIT_BLEND, alpha);
    x += logo->width();
  } else if (text) {
    DrawText(display, *text, x, CentredY(layout, text->height()), alpha);
    x += text->width();
  }
  const int frameWidth = skin.connectionFrameWidth;
  // Network type n shows frame n - 1: type 3 takes source x 2 × frameWidth; type 0, types above 7
  // and a strip too narrow for frames draw nothing.
  if (networkType == 0 || networkType > kConnectionFrames || frameWidth == 0) return;
  const Surface& frames = skin.connectionIcons;
  Blit(display, frames, x + layout.Scaled(2), CentredY(layout, frames.height()), frameWidth, 0,
       (networkType - 1) * frameWidth, 0, BLIT_BLEND, alpha);
}

void DrawStripIcon(Display& display, const Skin& skin, const Layout& layout, int index, int x, int alpha) {
  const StripIcon icon = SystemStripIcon(index, layout.shift);
  if (icon.width == 0) return;
  const Surface& strip = skin.systemIcons;
  Blit(display, strip, x, CentredY(layout, strip.height()), icon.width, 0, icon.x, 0, BLIT_BLEND, alpha);
}

void DrawIcons(Display& display, const Skin& skin, const Layout& layout, const StatusState& status, int right,
               int alpha) {
  int x = right;
  // Slots fill right to left from `right`, so slot 3 sits rightmost; an empty slot (width 0) takes
  // no room.
  for (int slot = kDrawnIconSlots - 1; slot >= 0; --slot) {
    const int index = status.StatusIcons[static_cast<size_t>(slot)];
    const StripIcon icon = SystemStripIcon(index, layout.shift);
    if (icon.width == 0) continue;
    x -= icon.width;
    DrawStripIcon(display, skin, layout, index, x, alpha);
  }
}

void DrawBattery(Display& display, const Skin& skin, const Layout& layout, const StatusState& status, int x,
                 int level) {
  const int percent = status.batteryPercent.load();
  if (percent > 100) return;
  DrawStripIcon(display, skin, layout, kBatteryOutlineIcon, x - layout.Scaled(kBatteryOutlineInset),
                std::min(level, kItemAlphaLimit));
  // Where Scaled(7) is 7, 100 percent gives 7 × 102 / 50 = 14 pixels and 50 percent gives 7 × 52 /
  // 50 = 7.
  const int width = layout.Scaled(7) * (percent + 2) / 50;
  const int alpha = std::min({status.batteryBlink.load(), kOpaque, level});
  const uint32_t rgb = status.batteryColour.load();
  const Brush brush = MakeBrush(display.MakeColour(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                                                   static_cast<uint8_t>(rgb)));
  Fill(display, brush, x, layout.Scaled(5), x + width, layout.Scaled(11), alpha);
}

}  // namespace

StripIcon SystemStripIcon(int index, int layoutShift) {
  if (index >= 1 && index < kBatteryOutlineIcon) {
    // index 3 at shift 1 lies at (2 × 14) << 1 = 56 and is 28 wide; indices outside 1..10 give
    // width 0, which callers skip.
    return {((index - 1) * kStatusIconWidth) << layoutShift, kStatusIconWidth << layoutShift};
  }
  if (index == kBatteryOutlineIcon) {
    return {((kBatteryOutlineIcon - 1) * kStatusIconWidth) << layoutShift, kBatteryOutlineWidth << layoutShift};
  }
  return {};
}

void DrawStatusBar(Display& display, const Skin& skin, const Layout& layout, const StatusBarState& state, int level) {
  if (level <= 0) return;
  const StatusBarLayout bar = ComputeStatusBarLayout(layout);
  const int itemAlpha = std::min(level, kItemAlphaLimit);
  Fill(display, skin.black, 0, 0, layout.screenWidth, layout.topBarHeight, std::min(level, kBackgroundAlphaLimit));
  if (state.status == nullptr) return;
  const StatusState& status = *state.status;
  DrawOperator(display, skin, layout, state, status.networkType, bar.operatorX, itemAlpha);
  DrawSignal(display, skin, layout, bar.signalX, std::min<int>(status.signalBars, kSignalBars), itemAlpha);
  DrawBattery(display, skin, layout, status, bar.batteryX, level);
  DrawIcons(display, skin, layout, status, bar.iconsRight, itemAlpha);
  if (state.clockText && state.clockText->HasPixels()) {
    const Surface& clock = *state.clockText;
    DrawText(display, clock, bar.clockX - clock.width() / 2, CentredY(layout, clock.height()), itemAlpha);
  }
}

bool RenderStatusBarText(TextDrawing& drawing, const Font& smallFont, std::u16string_view text, Surface& surface) {
  // An empty text is not an error: the surface is emptied instead of rendered.
  if (text.empty()) {
    surface.MarkEmpty();
    return true;
  }
  return RenderTextWithFont(drawing, surface, smallFont, kStatusTextColour, text, DT_SINGLELINE | DT_NOPREFIX, 0, 0, 0,
                            kStatusTextBackground, false, 0);
}

bool StatusBarCharging(const StatusBarState& state) {
  return state.status != nullptr && state.status->externalPower.load() == kCharging;
}

bool AdvanceStatusBar(StatusBarFade& fade, StatusBarState& state) {
  if (StatusBarCharging(state)) {
    // A battery update on the power thread may restart the pulse meanwhile: its value then stays.
    std::atomic<int>& pulse = state.status->batteryBlink;
    int blink = pulse.load();
    // If another thread stored a value since the load, the exchange fails and keeps it; 44 steps
    // to 3 rather than 45.
    pulse.compare_exchange_strong(blink, blink + 1 > kBlinkLast ? kBlinkRestart : blink + 1);
  }
  fade.level = fade.shown ? std::min(fade.level + kStatusBarFadeStep, kStatusBarFullLevel)
                          : std::max(fade.level - kStatusBarFadeStep, 0);
  // Shown from 28 reaches 32 and returns false; hidden from 32 goes to 28 and returns true.
  return fade.shown ? fade.level < kStatusBarFullLevel : fade.level > 0;
}

}  // namespace mivo
