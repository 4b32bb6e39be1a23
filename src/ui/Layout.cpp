/*
 * Derives the screens' sizes from the layout shift (unit 1 << shift) and the screen size.
 * ComputeLayout fixes the base sizes, and the status bar and song bar layouts are read off the
 * Layout it returns.
 */
#include "ui/Layout.h"

#include <algorithm>

namespace mivo {

namespace {

// 192 dots per inch and above get shift 1, doubling every scaled size.
constexpr int kHighResolutionDpi = 192;

int LargeCover(int shift, int width, int height) {
  const int longSide = std::max(width, height);
  const int shortSide = std::min(width, height);
  // A square screen gets its side less 30 units. Otherwise the cover is the long side less 110
  // units, held to the short side, e.g. 320 × 480 at shift 0 gives min(370, 320) = 320.
  const int cover = width == height ? longSide - (110 << shift) + (80 << shift)
                                    : std::min(longSide - (110 << shift), shortSide);
  // A screen too small for the bars around the cover gets no cover rather than a negative size.
  return std::max(cover, 0);
}

}  // namespace

int LayoutShiftForDpi(int dotsPerInch) { return dotsPerInch >= kHighResolutionDpi ? 1 : 0; }

Layout ComputeLayout(int layoutShift, int width, int height, bool openGl) {
  Layout l;
  l.shift = layoutShift;
  l.unit = 1 << layoutShift;
  l.screenWidth = width;
  l.screenHeight = height;
  l.topBarHeight = l.Scaled(16);
  l.listRowHeight = l.Scaled(30);
  l.nowPlayingBlock = l.Scaled(50);
  l.smallCover = l.Scaled(33);
  l.listFontHeight = l.Scaled(14);
  l.headingFontHeight = l.Scaled(16);
  l.smallFontHeight = l.Scaled(13);
  l.largeCover = LargeCover(layoutShift, width, height);
  // With OpenGL ES the flow cover is a fixed 64 units. The flat flow takes the large cover less 78
  // units, held at 0, e.g. 320 gives 242.
  l.flowCover = openGl ? l.Scaled(64) : std::max(l.largeCover - l.Scaled(78), 0);
  // The side strips are 20 units plus half the flow cover, e.g. 20 + 121 = 141 for a 242 cover.
  l.flowSideWidth = l.Scaled(20) + l.flowCover / 2;
  l.thirdLeft = width / 3;
  l.thirdRight = width - width / 3;
  l.thirdTop = height / 3;
  l.thirdBottom = height - height / 3;
  return l;
}

StatusBarLayout ComputeStatusBarLayout(const Layout& layout) {
  StatusBarLayout bar;
  bar.signalX = layout.Scaled(1);
  // Five bars of 3 << s, 4 << s apart, end at 20 << s; the operator follows after a gap.
  bar.operatorX = layout.Scaled(23);
  bar.clockX = layout.screenWidth / 2;
  bar.batteryX = layout.screenWidth - layout.Scaled(18);
  bar.iconsRight = layout.screenWidth - layout.Scaled(21);
  return bar;
}

SongBarLayout ComputeSongBarLayout(const Layout& layout, int titleLineHeight, int albumLineHeight, int lineGap,
                                   int barButtonsWidth) {
  SongBarLayout bar;
  // The song bar is as tall as its two lines and the gap, but never under 42 units.
  bar.height = std::max(titleLineHeight + albumLineHeight + lineGap, layout.Scaled(42));
  bar.buttonHalfWidth = barButtonsWidth / 2;
  bar.textX = barButtonsWidth / 2 + layout.Scaled(2);
  // The lines may use the screen width less the buttons and 4 units, starting 2 units past half
  // the buttons' width.
  bar.textMaxWidth = layout.screenWidth - layout.Scaled(4) - barButtonsWidth;
  return bar;
}

}  // namespace mivo
