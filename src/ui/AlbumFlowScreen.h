// The album flow screen (screen state 5): the row of covers, the strips at its left and right ends
// that move to the neighbour album, the centre cover that opens the album's song list below it, the
// song bar over the row with its Play/Pause and information buttons, and the drag that moves the
// row. Touches arrive already mapped to the layout (landscape) by the program's touch routing, which
// calls these; presses are tested in this order: the strips, the open album's list, the bar's
// buttons, then the flow itself. The information button opens the centre album's song list (or
// closes it), as a tap on the centre cover does.
//
// A drag of the row counts in thirds of the screen width: a third is a full move. A release turns
// into a move to the neighbour when the finger went at least a quarter of that (a twelfth of the
// width) or, flicked, a twentieth of it (a sixtieth of the width); a press and release that stay
// within a few pixels are a tap.
#pragma once

#include <cstdint>
#include <vector>

#include "library/AlbumCache.h"
#include "pixels/Surface.h"
#include "ui/AlbumFlow.h"
#include "ui/FlowSongBar.h"
#include "ui/Text.h"

namespace mivo {

// Where a press landed.
enum class FlowArea : uint8_t { kNone, kLeftStrip, kRightStrip, kSongList, kPlayPause, kInfo, kFlow };

// The flow's rectangle on the logical screen: [left, right) × [top, bottom).
struct FlowBox {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  friend bool operator==(const FlowBox&, const FlowBox&) = default;
};

// The open album: its songs listed in rows below the centre cover.
struct OpenAlbumList {
  int album = 0;  // 0: no album is open
  std::vector<AlbumSongRow> rows;
  std::vector<Surface> texts;  // each row's text, rendered when first shown
  int scroll = 0;              // pixels the rows are scrolled up
};

struct AlbumFlowScreenState {
  AlbumFlowState flow;
  OpenAlbumList list;
  FlowSongBar bar;
  FlowArea pressed = FlowArea::kNone;
  int pressX = 0;
  int pressY = 0;
  int lastY = 0;
  bool moved = false;     // the finger went further than a tap allows
  bool listGlides = false; // the song list was flicked: the main window's inertia carries it
};

// What the screen draws its text with.
struct FlowText {
  TextDrawing& drawing;
  const ProgramFonts& fonts;
};

// Where the centre cover stands on the screen (as each renderer draws it).
FlowBox CentreCoverBox(const AlbumFlowState& state, const AlbumFlowContext& context);
// The open album's list: from under the centre cover to the bottom, between the strips.
FlowBox SongListBox(const AlbumFlowState& state, const AlbumFlowContext& context);
// What a press at (x, y) hits, in the order presses are tested.
FlowArea FlowHitTest(const AlbumFlowScreenState& screen, const AlbumFlowContext& context, int x, int y);

// The screen opens at the playing album; with OpenGL ES and the Now Playing picture (shown
// nowPlayingSize wide) the picture is handed over to the flow first.
void OpenAlbumFlowScreen(AlbumFlowScreenState& screen, AlbumFlowContext& context, int playingAlbum,
                         const Surface* nowPlayingPicture, int nowPlayingSize);
// Leaving the screen: the open album closes and a drag is dropped.
void CloseAlbumFlowScreen(AlbumFlowScreenState& screen);
// Timer 1040's first step of the opening: the centre and its neighbours get their art (the caller
// then redraws the screen).
void AlbumFlowOpeningStep(AlbumFlowScreenState& screen, AlbumFlowContext& context);

// The song bar's place on the screen (its buttons take presses from then on).
void LayOutFlowSongBar(AlbumFlowScreenState& screen, const AlbumFlowContext& context, const FlowBarLook& look);
// The song bar over the flow (laid out first), into the back buffer.
void DrawFlowSongBar(AlbumFlowScreenState& screen, AlbumFlowContext& context, const FlowText& text,
                     const FlowBarLook& look, const FlowBarSong& song);

// Touch: press (true when it starts something that follows the finger: the row or the song list),
// move, and release (slow: the finger was not flicked; a flicked song list glides on).
bool FlowPress(AlbumFlowScreenState& screen, const AlbumFlowContext& context, int x, int y);
void FlowMove(AlbumFlowScreenState& screen, const AlbumFlowContext& context, int x, int y);
void FlowRelease(AlbumFlowScreenState& screen, AlbumFlowContext& context, int x, int y, bool slow);

// One step of the main window's flick inertia (pixels, positive scrolls the rows up): a flicked song
// list glides by it. False when nothing glides.
bool FlowFlick(AlbumFlowScreenState& screen, const AlbumFlowContext& context, int step);

// The flow's part of RedrawScreen: the row (following the playing album first) and the open album's
// list, into the back buffer; the caller draws the status bar over it and presents.
void DrawAlbumFlowScreen(AlbumFlowScreenState& screen, AlbumFlowContext& context, const FlowText& text,
                         int playingAlbum);

}  // namespace mivo
