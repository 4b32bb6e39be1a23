// AlbumFlow: the albums as a row of covers, the centre one facing the viewer and three on each side
// turned away. The row follows a drag and moves one album at a time with a short animation; it is
// drawn by the three-dimensional renderer when OpenGL ES is there and by the flat one otherwise,
// which lay the covers out alike.
#pragma once

#include <cstdint>

#include "library/LibraryState.h"
#include "pixels/Display.h"
#include "platform/Clock.h"
#include "ui/AlbumFlowGl.h"
#include "ui/AlbumFlowHost.h"
#include "ui/FlatFlow.h"
#include "ui/FlowSlots.h"
#include "ui/Layout.h"

namespace mivo {

// A full move to the neighbour in the three-dimensional renderer's flow units.
inline constexpr float kGlMoveOffset = 8.0f;
// Frames of the flow's own animations are at least this far apart.
inline constexpr uint32_t kFlowFrameMs = 33;

struct AlbumFlowState {
  int current = 0;        // the album at the centre (table index; 0: none)
  int followedAlbum = 0;  // the playing album the row last followed
  // The drag, as a share of a full move (−1..1): positive moves the row right, bringing the previous
  // album towards the centre.
  float drag = 0;
  FlatFlow flat;
};

// What drawing and moving the flow works with; the library's table is read, never written.
struct AlbumFlowContext {
  Display& display;
  const LibraryState& library;
  const Layout& layout;
  AlbumFlowGl& gl;
  platform::Clock& clock;
  AlbumFlowHost& host;
};

// True when the three-dimensional renderer draws the flow.
inline bool FlowUsesOpenGl(const AlbumFlowContext& context) { return context.gl.available(); }

// The flow starts at the album that is playing (the first album when none is), and follows it.
void EnterAlbumFlow(AlbumFlowState& state, const AlbumFlowContext& context, int playingAlbum);
// The album table was rebuilt: nothing of the old row is kept.
void ResetAlbumFlow(AlbumFlowState& state);

FlowSlotAlbums FlowAlbums(const AlbumFlowState& state, const AlbumFlowContext& context);

// RenderFlow: the row at `offset` in the renderer's own units (flow units with OpenGL ES, where 8 is a
// full move; pixels of drag for the flat renderer, where a full move is the flow side width / 2)
// into the back buffer. OpenGL uploads the slots that changed first.
void RenderFlow(AlbumFlowState& state, AlbumFlowContext& context, float offset);
// The row at the state's drag.
void RenderFlowAtDrag(AlbumFlowState& state, AlbumFlowContext& context);

// MoveToPrevious / MoveToNext: when there is a neighbour, the animated move to it (four frames, or one
// when fast, each with the overlay and presented; a drag under way is continued from where it is),
// then the row shifts by one album, the flat renderer turns the new centre to face the viewer, and
// the centre and its neighbours get their art. False (and nothing drawn) without a neighbour. Logs
// "Move2PrevAlbumFlow C=%d M=%d" or "Move2NextAlbumFlow C=%d M=%d" (the centre album, fast).
bool MoveToPrevious(AlbumFlowState& state, AlbumFlowContext& context, bool fast);
bool MoveToNext(AlbumFlowState& state, AlbumFlowContext& context, bool fast);

// The playing album changed by d albums since the row last followed it: d fast moves that way. A jump
// further than the row is long is not animated (it would hold the screen for a frame per album): the
// row settles on the playing album at once.
void CatchUp(AlbumFlowState& state, AlbumFlowContext& context, int playingAlbum);

// The centre album and its two neighbours get their art filled now when nobody has yet.
void CacheCentreArt(const AlbumFlowState& state, AlbumFlowContext& context);

// The rotation hand-over (OpenGL ES only): the Now Playing picture, shown nowPlayingSize pixels
// wide, turns in ten frames 10° apart from the way it stood on the upright screen to the way the
// flow's centre cover stands on the turned one, while its size goes over to the flow's. False when
// OpenGL ES does not draw the flow or there is no picture.
bool RotationHandOver(AlbumFlowContext& context, const Surface& picture, int nowPlayingSize);

// The size in pixels the three-dimensional renderer gives the centre cover.
int GlCentreCoverSize(const AlbumFlowGl& gl);

}  // namespace mivo
