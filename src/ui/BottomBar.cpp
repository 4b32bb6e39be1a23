/*
 * Lays out the five tabs, turns presses and releases into a chosen tab, and draws the bar. Layout
 * must run first: it sets the top, height, tab width and lead that every other call measures
 * against, and it clears the marks and the glow.
 */
#include "ui/BottomBar.h"

#include <algorithm>

#include "pixels/Blit.h"
#include "pixels/Fills.h"
#include "platform/DebugLog.h"

namespace mivo {

namespace {

constexpr int kHighlightAlpha = 20;
constexpr int kMarkedAlpha = 12;
constexpr int kUnselectedLabelAlpha = kOpaque - 10;

}  // namespace

void BottomBar::Layout(int screenWidth, int screenHeight, int shift) {
  screenWidth_ = screenWidth;
  // kTabBarHeight units scaled by the shift; e.g. shift 1 gives 80 pixels.
  height_ = kTabBarHeight << shift;
  top_ = screenHeight - height_;
  lead_ = 2 << shift;
  // The tabs span the screen widened by 2 << s at each end; e.g. 480 wide at shift 0 gives
  // 96-pixel tabs starting at x −2. The width is kept at least 1 so TabAt never divides by zero.
  tabWidth_ = std::max((screenWidth + (4 << shift)) / kTabCount, 1);
  marked_ = glowing_ = Tab::None;
  glow_.Stop();
}

Tab BottomBar::TabAt(int x) const {
  if (x < 0 || x >= screenWidth_) return Tab::None;
  // The min keeps the last pixels, past the final tab's end, on the last tab; e.g. x 479 gives 481
  // / 96 = 5, which becomes 4.
  return static_cast<Tab>(std::min((x + lead_) / tabWidth_, kTabCount - 1));
}

bool BottomBar::Press(int x, int y, Tab unreactive, bool debugOn) {
  if (y < top_ || x < 0 || x >= screenWidth_) return false;
  if (debugOn) LogLine(u"ResetBotButton");
  // Each press first drops the old mark, so a press on the unreactive tab leaves no tab marked.
  marked_ = Tab::None;
  const Tab tab = TabAt(x);
  if (tab != unreactive) {
    marked_ = glowing_ = tab;
    glow_.Start();
  }
  return true;
}

Tab BottomBar::Release(int x, int y) {
  const Tab marked = marked_;
  marked_ = Tab::None;
  // A tab is reported only if the press marked one and the release ends in the bar, over that same
  // tab.
  if (marked == Tab::None || y < top_) return Tab::None;
  return TabAt(x) == marked ? marked : Tab::None;
}

void BottomBar::Draw(Display& display, const Surface& strip, const TabCaptionSurfaces& captions, Tab selected,
                     uint16_t highlightColour, int level) const {
  if (strip.HasPixels())
    StretchColumn(display, strip, 0, top_, screenWidth_, height_, level >= kOpaque ? SRCCOPY : BLIT_BLEND, level);
  auto fill = [&](Tab tab, int alpha) {
    const int x = static_cast<int>(tab) * tabWidth_ - lead_;
    // Each highlight is capped by the fade level, so it fades with the bar.
    FillColourRect(display, highlightColour, x, top_, x + tabWidth_, top_ + height_, std::min(alpha, level));
  };
  if (selected != Tab::None) fill(selected, kHighlightAlpha);
  if (marked_ != Tab::None && marked_ != selected) fill(marked_, kMarkedAlpha);
  for (int i = 0; i < kTabCount; ++i) {
    const Surface& caption = captions[static_cast<size_t>(i)];
    if (!caption.HasPixels()) continue;
    // Captions are centred in their tabs and shifted left by the lead, as the tabs are.
    const int x = -lead_ + i * tabWidth_ + (tabWidth_ - caption.width()) / 2;
    const int y = top_ + (height_ - caption.height()) / 2;
    const int alpha = static_cast<Tab>(i) == selected ? kOpaque : kUnselectedLabelAlpha;
    Blit(display, caption, x, y, 0, 0, 0, 0, BLIT_KEY, std::min(alpha, level));
  }
  if (glowing_ != Tab::None && glowPicture_ != nullptr)
    glow_.Draw(display, *glowPicture_, static_cast<int>(glowing_) * tabWidth_ - lead_, top_, tabWidth_, height_,
               level);
}

}  // namespace mivo
