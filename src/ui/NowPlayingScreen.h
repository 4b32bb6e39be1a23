// The Now Playing screen (screen state 4): the current song's cover (or, turned over, the album's
// songs), the status bar, the song bar with the title, artist and album lines, its bar buttons and
// the control row, the information overlay with the repeat and shuffle buttons, the seek bar, the
// counter and the times, and the tab bar. Each layer fades in and out on its own; Draw composes one
// frame in that order (DrawNowPlaying) and advances the fades, the marquees and the glows, so the
// redraw timer keeps running while Animating().
//
// Touch, after the tab bar (TouchRouter): the hit areas of NowPlayingHits. The bar buttons, the
// repeat and shuffle buttons and the playback buttons act when the finger lifts on the button it
// pressed; the seek bar and the volume bar start their drags; the central area takes taps (a press
// and release within 5 << s pixels, at least 26 ms apart): on the cover the album's songs are loaded
// and the cover turns over to show them, on the strips beside it the previous or the next album
// plays, elsewhere the song bar (with the control row) and the tab bar change places. With the
// songs shown, a tap on one plays it, a drag scrolls them and a tap outside them turns the cover
// back.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "library/TagInfo.h"
#include "ui/CardFlip.h"
#include "ui/LibraryScreens.h"
#include "ui/NowPlayingState.h"
#include "ui/ScreensContext.h"
#include "ui/TouchInput.h"

namespace mivo {

// What a press on the screen started.
struct NowPlayingPress {
  bool taken = false;                  // the screen tracks the finger until it lifts
  std::optional<BarGeometry> volume;   // a drag of the volume knob
  std::optional<SeekDrag> seek;        // a drag of the seek knob
};

// A released tap: at most this far (units) from the press, at least this long after it.
inline constexpr int kTapSlopUnits = 5;
inline constexpr uint32_t kTapMinMs = 26;

class NowPlayingScreen : private CardFlipScreen {
 public:
  NowPlayingScreen(ScreensContext& context, LibraryScreens& library);

  // ---- Drawing ----
  // One frame at horizontal offset `slide` (a layer at or beyond a whole screen to the left is not
  // drawn), into the back buffer; the caller presents it.
  void Draw(int slide);
  bool Animating() const;
  // The tab bar is shown (or on its way): it takes the touches at the bottom of the screen.
  bool TabBarShown() const { return state().tabBar.shown; }
  bool BackShown() const { return state().backShown; }

  // ---- Touch ----
  NowPlayingPress Press(int x, int y, uint32_t now);
  void Drag(int x, int y, int deltaX, int deltaY);
  void Release(int x, int y, uint32_t now);
  // One step of the flick inertia; false ends it.
  bool Flick(int step);

  // ---- What the queue and the player ask ----
  // The song's tags (null: none; the title is then the file name).
  void ShowSongTexts(const TagInfo* tags);
  // One of the player's own texts: "Title", "Album" or "Artist".
  void ShowItemInfo(std::u16string_view name, std::u16string_view text);
  // The counter again, and the lines' marquees from their start.
  void LayOutTexts();
  // The overlay's times and the seek knob for `seconds`.
  void ShowTime(uint32_t seconds);
  // The folder group changed: the songs on the back follow the album played.
  void FolderGroupChanged();
  // A song chosen by shuffle: its cover turns in from the right (+1) or the left (-1) when it is
  // another album's.
  void TurnInCover(int direction);
  // The display left or entered its loaded state: without a song there are no texts.
  void ShowLoadedState();
  void RestartTextAnimations();
  bool InfoOverlayFading() const { return state().overlay.Fading(); }
  // PM2Back: the screen shown before Now Playing, its list drawn again.
  void PM2Back();

 private:
  NowPlayingState& state() { return context_.state().nowPlaying; }
  const NowPlayingState& state() const { return context_.presentation.screens.nowPlaying; }
  Display& display() { return context_.presentation.display; }
  TextDrawing Drawing();

  void LayOut();
  void RefreshPicture();
  void AdvanceLayers();
  bool Loaded() const;
  NowPlayingLayers Layers() const;

  void DrawBackground(int dx);
  void DrawSongBar(int dx);
  void DrawControlRow(int dx, int level);
  void DrawOverlay(int dx);
  void DrawTabBar();
  void TickGlows();

  PressGlow* GlowOf(NowPlayingControl control);
  void Act(NowPlayingControl control);
  void TapCentral(int x, int y);
  void LoadSongList();
  void Flip(bool toBack);
  void SetCounter();

  // CardFlipScreen
  void ComposeFace(Surface& face) override;
  void TurnOver() override;
  void DrawBars() override;

  ScreensContext& context_;
  LibraryScreens& library_;
  bool turnToBack_ = false;  // what the turn in progress does half-way
  bool turnCover_ = false;
};

}  // namespace mivo
