// The album flow's flat renderer, for screens without OpenGL ES: each cover is Warped into a turned
// picture with its reflection (TurnCover) and blitted with the colour key. A cover is warped once
// per turn step and its warped picture reused while it only moves.
#pragma once

#include <array>
#include <cstdint>

#include "library/LibraryState.h"
#include "pixels/Display.h"
#include "pixels/Surface.h"
#include "ui/AlbumFlowGl.h"
#include "ui/Layout.h"

namespace mivo {

// Which side of the centre a turned cover stands on.
enum class FlowSide : uint8_t { kLeft, kRight };

// The most a cover is turned (and how far a side cover always is).
inline constexpr int kSideTurnSteps = 4;
// The warp's background fill: its pixel 0x1010 is the colour key.
inline constexpr uint8_t kFlatCoverFill = 0x10;

// Corners of a w × h thumbnail turned by `step` (0 facing, 1..4 turned away on that side): the far
// edge comes in by w / 10 a step and shrinks by h / 32 at each end a step.
struct WarpCorners {
  int x1, y1, x2, y2, x3, y3, x4, y4;
  friend bool operator==(const WarpCorners&, const WarpCorners&) = default;
};
WarpCorners TurnCorners(int width, int height, int step, FlowSide side);

// TurnCover: the thumbnail warped to its turn step, with its reflection, on the key fill.
bool TurnCover(PixelFormat format, Surface& dst, const Surface& thumbnail, int step, FlowSide side);

// Where the flat flow draws on a logical screen of width × height.
struct FlatGeometry {
  int screenWidth = 0;
  int screenHeight = 0;
  int coverSize = 0;  // the side of the square the thumbnails are fitted into
  int sideWidth = 0;  // the strips beside the centre cover
  // The covers stand on this line; it centres a facing cover vertically on the screen, where the
  // three-dimensional renderer shows its centre cover.
  int baseline = 0;
  // A full move to the neighbour is this many drag units (flow side width / 2).
  float moveDistance = 0;
};
FlatGeometry MakeFlatGeometry(int screenWidth, int screenHeight, const Layout& layout);

// Drawing the row: the covers' warped pictures, kept per album and turn.
class FlatFlow {
 public:
  // The back buffer cleared to black and the row drawn with the drag (in drag units: a positive drag
  // moves the row right and brings the left neighbour towards the centre). centreStep ≥ 0 draws the
  // centre turned by that step on centreSide instead (the turn to facing after a move).
  void Render(Display& display, const LibraryState& library, const FlowSlotAlbums& albums, float drag,
              const FlatGeometry& geometry, int centreStep = -1, FlowSide centreSide = FlowSide::kLeft);

  // Forgets every warped picture (the album table was rebuilt).
  void Clear();
  // How many warps were made so far (for the tests and the benchmark).
  uint64_t warps() const { return warps_; }

  // The warped cover of an album at a turn step (made when missing).
  const Surface* Turned(PixelFormat format, const LibraryState& library, int album, int step, FlowSide side);

 private:
  struct Entry {
    int album = 0;
    bool art = false;
    int step = 0;
    FlowSide side = FlowSide::kLeft;
    uint64_t used = 0;
    Surface warped;
  };
  // Enough for the row's five covers and the two that change steps while it is dragged.
  static constexpr size_t kEntries = 16;

  std::array<Entry, kEntries> entries_{};
  uint64_t clock_ = 0;
  uint64_t warps_ = 0;
};

}  // namespace mivo
