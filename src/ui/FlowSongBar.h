// The song bar over the album flow: a band across the screen under the status bar with the playing
// song's title, artist and album lines and the flow's two buttons, Play or Pause (by the playing
// state) and the information button. The strips at the flow's ends take presses before anything
// else on this screen, so the buttons stand just inside them, one at each end of the band between
// the strips, and the lines run between the buttons (a line too wide scrolls as a marquee).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "pixels/Display.h"
#include "pixels/Surface.h"
#include "ui/NowPlayingTexts.h"
#include "ui/ScreenRect.h"
#include "ui/Text.h"

namespace mivo {

enum class FlowBarButton : uint8_t { kNone, kPlayPause, kInfo };

// The skin the bar is drawn with.
struct FlowBarLook {
  const Surface& background;  // the song-bar strip, one pixel wide, stretched across
  const Surface& play;        // "pplayaf.png"
  const Surface& pause;       // "ppauseaf.png"
  const Surface& info;        // "pinfoaf.png"
  int height = 0;             // the song bar's height
};

// What the bar shows of the song.
struct FlowBarSong {
  std::array<std::u16string_view, kSongLines> lines;  // title, artist, album
  bool paused = true;  // the Play button shows while paused (or stopped), else Pause
};

struct FlowBarGeometry {
  ScreenRect bar;
  ScreenRect playPause;
  ScreenRect info;
  int textX = 0;
  int textRoom = 0;
};

// The bar on a screen `width` wide, from y = top, between strips stripWidth wide; unit = 1 << s.
FlowBarGeometry FlowBarLayout(int width, int top, int stripWidth, int unit, const FlowBarLook& look);

class FlowSongBar {
 public:
  void LayOut(const FlowBarGeometry& geometry);
  const FlowBarGeometry& geometry() const { return geometry_; }
  FlowBarButton ButtonAt(int x, int y) const;
  // One frame of the bar into the back buffer, its lines rendered again only when they changed.
  void Draw(Display& display, TextDrawing& drawing, const ProgramFonts& fonts, const FlowBarLook& look,
            const FlowBarSong& song, uint32_t now, int unit);
  // A line scrolls: the bar moves by itself.
  bool Scrolling() const { return texts_.Scrolling(); }
  const NowPlayingTexts& texts() const { return texts_; }

 private:
  FlowBarGeometry geometry_;
  NowPlayingTexts texts_;
};

}  // namespace mivo
