// Where everything of the Now Playing screen stands, for a logical screen of W × H, from the layout
// shift's sizes and the skin's pictures. Computed when the screen is first shown and again whenever
// the logical width and height are swapped (the display turned between portrait and landscape).
//
// From the top: the status bar (T high), the song bar (B high) with the bar buttons at its ends and
// the title, artist and album lines between them; the information overlay's band from T + B to
// T + 2B (repeat and shuffle indicators in its lower corners, the seek bar with the times on either
// side, the counter under it); the album picture; at the bottom the control row (previous, Play or
// Pause, next, the volume bar under them) or, while the song bar is hidden, the tab bar.
#pragma once

#include <cstdint>

#include "ui/Layout.h"
#include "ui/Skin.h"

namespace mivo {

// The picture sizes the positions depend on.
struct NowPlayingSizes {
  int buttonWidth = 0, buttonHeight = 0;        // "pplay.png" (the three buttons share its size)
  int volumeBarWidth = 0, volumeBarHeight = 0;  // "pbaroff.png"
  int volumeKnobWidth = 0, volumeKnobHeight = 0;
  int seekBarWidth = 0, seekBarHeight = 0;      // "pbarsoff.png"
  int seekKnobWidth = 0, seekKnobHeight = 0;
  int repeatWidth = 0, repeatHeight = 0;        // one frame
  int shuffleWidth = 0, shuffleHeight = 0;
  int barButtonsWidth = 0, barButtonHeight = 0;  // "pubuttons.png": two buttons side by side
  int songBarHeight = 0;
  int smallLineHeight = 0;  // a line of the small font as rendered
};
NowPlayingSizes NowPlayingSizesOf(const Skin& skin, int smallLineHeight);

struct NowPlayingPositions {
  NowPlayingSizes sizes;
  int width = 0, height = 0;  // W, H
  int topBar = 0;             // T
  int songBarHeight = 0;      // B

  // The song bar: its buttons and the room of its text lines.
  int barButtonWidth = 0, barButtonY = 0;
  int rightButtonX = 0;
  int textX = 0, textRoom = 0;
  int smallCoverX = 0, smallCoverY = 0;  // the small cover of the small-cover layout

  // The control row.
  bool controlRow = true;  // not with NoSoftKey
  int stripTop = 0, stripHeight = 0;
  int buttonY = 0, buttonWidth = 0, buttonHeight = 0;
  int playX = 0, previousX = 0, nextX = 0;
  int volumeX = 0, volumeY = 0, volumeWidth = 0, volumeKnobY = 0;

  // The information overlay.
  int overlayTop = 0, overlayBottom = 0;
  int repeatX = 0, repeatY = 0, shuffleX = 0, shuffleY = 0;
  int seekX = 0, seekY = 0, seekWidth = 0, seekKnobY = 0;
  int seekCentreY = 0;  // the times stand vertically centred on this line
  int elapsedRight = 0, remainingX = 0;
  int counterBottom = 0;  // the counter's y is this minus its height

  // The album picture and the flow behind the screen. pictureTop is the top of a picture that fills
  // its box; one standing on the control strip sits lower when it is shorter (PictureTopFor).
  int pictureTop = 0, pictureBox = 0;
  bool pictureOnStrip = false;
  int flowBaseline = 0;
  // The strips beside the cover that step to the previous and the next album.
  int coverStripWidth = 0;
};

// `AlbumLayout` and `NoSoftKey` as the settings give them. The control row's strip is 60 << s high
// in album layout 1 and 50 << s otherwise.
NowPlayingPositions ComputeNowPlayingPositions(const Layout& layout, int width, int height,
                                               const NowPlayingSizes& sizes, uint8_t albumLayout, bool noSoftKey);

// The top of an album picture `pictureHeight` high: on the control strip in album layouts 1 and 2
// (with the control row), else at pictureTop; never above the screen.
int PictureTopFor(const NowPlayingPositions& p, int pictureHeight);

}  // namespace mivo
