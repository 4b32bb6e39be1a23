/*
 * Draws the album flow's row of covers without OpenGL ES. Each cover is warped by TurnCover to a
 * turn step and side, and the result is kept in a small table of entries keyed by album, art flag,
 * step and side; the least recently used entry is the one reused. Render turns the drag into how
 * far the covers slide and how far the centre and the approaching neighbour have turned. It then
 * blits the outer covers first and the nearer ones over them, all with the colour key.
 * MakeFlatGeometry gives the baseline the covers stand on and the drag length of a full move.
 */
#include "ui/FlatFlow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "pixels/Blit.h"
#include "pixels/Warp.h"

namespace mivo {

namespace {

// The turn steps a drag passes through on its way to a full move.
constexpr int kDragSteps = 5;

// x of a cover whose centre is at `centre`.
int LeftOf(float centre, const Surface& picture) {
  // The centre is rounded to the nearest pixel before half the width is taken off, e.g. centre
  // 40.5 and a 64-wide picture give 41 - 32 = 9.
  return static_cast<int>(std::lround(centre)) - picture.width() / 2;
}

}  // namespace

WarpCorners TurnCorners(int width, int height, int step, FlowSide side) {
  const int f = width / 10;
  const int g = height / 32;
  // A step of 0 or less is the facing cover: the right edge comes in by a twentieth of the width
  // and only the bottom loses g.
  if (step <= 0) {
    const int edge = width - width / 20;
    return {0, 0, edge, 0, 0, height - g, edge, height - g};
  }
  // Steps past kSideTurnSteps are held there. Example for 100 × 128 (f 10, g 4) at step 2 on the
  // right: right = 80, top = 4, bottom = 128 - 8 - 4 = 116, giving corners (0,0) (80,4) (0,120)
  // (80,116).
  step = std::min(step, kSideTurnSteps);
  const int right = width - step * f;
  const int top = (step - 1) * g;
  const int bottom = height - 2 * g - (step - 1) * g;
  // On the left side the shortened edge is the right-hand one at the top, and its near edge keeps
  // the full height less 2g. The right side mirrors this vertically.
  if (side == FlowSide::kLeft) return {0, top, right, 0, 0, bottom, right, height - 2 * g};
  return {0, 0, right, top, 0, height - 2 * g, right, bottom};
}

bool TurnCover(PixelFormat format, Surface& dst, const Surface& thumbnail, int step, FlowSide side) {
  // Without a thumbnail there is nothing to warp, and dst is left untouched.
  if (!thumbnail.HasPixels()) return false;
  const WarpCorners c = TurnCorners(thumbnail.width(), thumbnail.height(), step, side);
  return Warp(format, dst, thumbnail, c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, kFlatCoverFill, true);
}

FlatGeometry MakeFlatGeometry(int screenWidth, int screenHeight, const Layout& layout) {
  FlatGeometry geometry;
  geometry.screenWidth = screenWidth;
  geometry.screenHeight = screenHeight;
  geometry.coverSize = layout.flowCover;
  geometry.sideWidth = layout.flowSideWidth;
  // The facing cover's height is the cover less a 32nd, as TurnCorners makes it. The baseline is
  // where the bottom of a cover of flowCover height lands when a facing cover is centred, e.g.
  // screen 320 and cover 128 give (320 - 124) / 2 + 128 = 226.
  const int facingHeight = layout.flowCover - layout.flowCover / 32;
  geometry.baseline = (screenHeight - facingHeight) / 2 + layout.flowCover;
  geometry.moveDistance = static_cast<float>(layout.flowSideWidth) / 2;
  return geometry;
}

void FlatFlow::Clear() {
  for (Entry& entry : entries_) {
    // Setting used to 0 makes every entry a first choice for reuse; the warped surfaces themselves
    // stay allocated.
    entry.album = 0;
    entry.used = 0;
  }
}

const Surface* FlatFlow::Turned(PixelFormat format, const LibraryState& library, int album, int step, FlowSide side) {
  bool art = false;
  // The art flag is part of the key, so a cover whose own art arrives later is not served the
  // default cover's warp.
  const Album* record = FlowCoverRecord(library, album, art);
  if (record == nullptr) return nullptr;
  if (step == 0) side = FlowSide::kLeft;  // a facing cover is the same on both sides
  // clock_ rises on every call, so used orders the entries by their last lookup.
  ++clock_;
  for (Entry& entry : entries_) {
    if (entry.album == album && entry.art == art && entry.step == step && entry.side == side) {
      entry.used = clock_;
      return &entry.warped;
    }
  }
  Entry& oldest = *std::min_element(entries_.begin(), entries_.end(),
                                    [](const Entry& a, const Entry& b) { return a.used < b.used; });
  // The old key is dropped before warping, so a failed warp does not leave the entry matching its
  // previous album.
  oldest.album = 0;
  if (!TurnCover(format, oldest.warped, record->thumbnail, step, side)) return nullptr;
  // warps_ counts only warps that succeeded.
  ++warps_;
  oldest.album = album;
  oldest.art = art;
  oldest.step = step;
  oldest.side = side;
  oldest.used = clock_;
  return &oldest.warped;
}

void FlatFlow::Render(Display& display, const LibraryState& library, const FlowSlotAlbums& albums, float drag,
                      const FlatGeometry& g, int centreStep, FlowSide centreSide) {
  display.Clear(0);
  const PixelFormat format = display.pixelFormat();
  const float unit = g.moveDistance / kDragSteps;
  // With a zero move distance the drag is not clamped, and moved and k stay 0.
  if (unit > 0) drag = std::clamp(drag, -g.moveDistance, g.moveDistance);
  const float distance = static_cast<float>(g.screenWidth - g.coverSize) / 2;
  // Example: moveDistance 50 gives unit 10. Screen 320 and cover 128 give distance 96. A drag of
  // 25 then gives moved = 25 × 19.2 / 10 = 48 and k = min(4, 2) = 2.
  const float moved = unit > 0 ? std::abs(drag) * (distance / kDragSteps) / unit : 0;
  const int k = unit > 0 ? std::min(kSideTurnSteps, static_cast<int>(std::abs(drag) / unit)) : 0;
  const bool towardsRight = drag > 0;
  // A positive drag brings slot 2 (the left neighbour) in, a negative one slot 4, and -1 means the
  // row is at rest.
  const int approaching = drag > 0 ? 2 : (drag < 0 ? 4 : -1);

  // Side covers stay fully turned. The approaching one unturns as k grows (4 - k), and the centre
  // turns away by k towards the side it moves to, unless centreStep asks for a given step.
  auto stepOf = [&](int slot, FlowSide& side) {
    side = slot < kCentreSlot ? FlowSide::kLeft : FlowSide::kRight;
    if (slot == kCentreSlot) {
      if (centreStep >= 0) {
        side = centreSide;
        return centreStep;
      }
      side = towardsRight ? FlowSide::kRight : FlowSide::kLeft;
      return k;
    }
    return slot == approaching ? kSideTurnSteps - k : kSideTurnSteps;
  };
  // Centres of the covers at rest: the side areas are a cover wide at either edge; the outer covers
  // stand half a cover further out.
  const float leftCentre = static_cast<float>(g.coverSize) / 2;
  const float rightCentre = static_cast<float>(g.screenWidth) - leftCentre;
  const float half = static_cast<float>(g.coverSize) / 2;
  // Slots 1 and 5 are centred half a cover beyond the side centres, at x = 0 and x = screenWidth,
  // and follow the drag. The approaching neighbour slides by moved towards the middle instead.
  auto centreOf = [&](int slot) {
    switch (slot) {
      case 1: return leftCentre - half + drag;
      case 2: return slot == approaching ? leftCentre + moved : leftCentre + drag;
      case kCentreSlot: return static_cast<float>(g.screenWidth) / 2 + (towardsRight ? moved : -moved);
      case 4: return slot == approaching ? rightCentre - moved : rightCentre + drag;
      default: return rightCentre + half + drag;
    }
  };
  auto draw = [&](int slot) {
    const int album = albums[static_cast<size_t>(slot)];
    // An empty side slot is skipped, but the centre is still drawn; FlowCoverRecord resolves album
    // 0 to record 0's default cover.
    if (album <= 0 && slot != kCentreSlot) return;
    FlowSide side;
    const int step = stepOf(slot, side);
    const Surface* picture = Turned(format, library, album, step, side);
    bool art = false;
    const Album* record = FlowCoverRecord(library, album, art);
    if (picture == nullptr || record == nullptr) return;
    // The top comes from the record's thumbnail height, not the warped picture's, so each cover
    // stands its own height above the baseline.
    const int y = g.baseline - record->thumbnail.height();
    Blit(display, *picture, LeftOf(centreOf(slot), *picture), y, 0, 0, 0, 0, BLIT_KEY, kOpaque);
  };
  draw(1);
  draw(5);
  // At rest both neighbours go down first and the centre goes on top.
  if (approaching < 0) {
    draw(2);
    draw(4);
    draw(kCentreSlot);
    return;
  }
  // The neighbour that stays turned, then of the two that turn, the one facing more goes on top.
  draw(approaching == 2 ? 4 : 2);
  // For k < 2 the centre (step k) faces more than the approaching cover (step 4 - k) and goes
  // last. At k = 2 both are at step 2, and from then on the approaching one is on top.
  if (k < 2) {
    draw(approaching);
    draw(kCentreSlot);
  } else {
    draw(kCentreSlot);
    draw(approaching);
  }
}

}  // namespace mivo
