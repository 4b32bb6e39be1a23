// Every size of the screens, from one layout shift: a screen of 192 dots per inch or more (the
// 480-pixel-wide phones) doubles every size of the 96-dpi layout, so one set of numbers serves both.
// A size written N << s below is N pixels at 96 dpi and 2N at 192.
#pragma once

namespace mivo {

// 1 from 192 dots per inch on, else 0.
int LayoutShiftForDpi(int dotsPerInch);

struct Layout {
  int shift = 0;
  int unit = 1;  // 1 << shift
  // The logical screen the sizes were made for.
  int screenWidth = 0;
  int screenHeight = 0;

  int topBarHeight = 0;       // 16 << s
  int listRowHeight = 0;      // 30 << s, the default row
  int nowPlayingBlock = 0;    // 50 << s, a size of the Now Playing layout
  int smallCover = 0;         // 33 << s
  int listFontHeight = 0;     // 14 << s
  int headingFontHeight = 0;  // 16 << s
  int smallFontHeight = 0;    // 13 << s

  int largeCover = 0;     // the album picture of the Now Playing screen
  int flowCover = 0;      // a cover in the album flow
  int flowSideWidth = 0;  // the strips beside the flow's centre cover

  // Touch thirds: a touch left of thirdLeft, right of thirdRight, above thirdTop or below
  // thirdBottom is in that third of the screen.
  int thirdLeft = 0;
  int thirdRight = 0;
  int thirdTop = 0;
  int thirdBottom = 0;

  int Scaled(int n) const { return n << shift; }
};

// The sizes for a logical screen of width × height. openGl: the album flow draws with OpenGL ES
// (its covers are then a fixed size; without it they follow the large cover).
Layout ComputeLayout(int layoutShift, int width, int height, bool openGl);

// Where the parts of the status bar go inside the top bar.
struct StatusBarLayout {
  int signalX = 0;      // first signal bar
  int operatorX = 0;    // operator logo or name, after the signal bars
  int clockX = 0;       // the clock is centred here
  int batteryX = 0;     // left end of the battery gauge
  int iconsRight = 0;   // the status icons end here
};
StatusBarLayout ComputeStatusBarLayout(const Layout& layout);

// The song bar of the Now Playing screen: tall enough for the title and album lines, at least
// 42 << s; the bar-buttons picture is split in halves at the two ends and the text lines run between
// them.
struct SongBarLayout {
  int height = 0;
  int buttonHalfWidth = 0;
  int textX = 0;
  int textMaxWidth = 0;
};
SongBarLayout ComputeSongBarLayout(const Layout& layout, int titleLineHeight, int albumLineHeight, int lineGap,
                                   int barButtonsWidth);

}  // namespace mivo
