#include "ui/AlbumFlow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "library/AlbumArt.h"
#include "pixels/Scale.h"
#include "platform/DebugLog.h"

namespace mivo {

namespace {

// The offsets of a move's frames, as shares of the full move: four frames, or the middle one when
// fast.
constexpr float kMoveFrames[] = {0.25f, 0.5f, 0.75f, 1.0f};
constexpr float kFastMoveFrame = 0.5f;

// The flat renderer's new centre turns from this step to facing, one step a frame.
constexpr int kTurnToFacingFrom = 3;

// The rotation hand-over: ten frames, the picture turning 10° a frame.
constexpr int kHandOverFrames = 10;
constexpr float kHandOverStepDegrees = 10.0f;

constexpr double kHalfFieldOfView = 22.5 * 3.14159265358979 / 180;
constexpr double kQuadSide = 10.0;

// Keeps animation frames at least kFlowFrameMs apart.
class FramePacer {
 public:
  explicit FramePacer(platform::Clock& clock) : clock_(clock) {}
  void Wait() {
    if (started_) {
      const uint32_t elapsed = clock_.TickCount() - last_;
      if (elapsed < kFlowFrameMs) clock_.Sleep(kFlowFrameMs - elapsed);
    }
    started_ = true;
    last_ = clock_.TickCount();
  }

 private:
  platform::Clock& clock_;
  uint32_t last_ = 0;
  bool started_ = false;
};

int AlbumCountOf(const AlbumFlowContext& context) { return static_cast<int>(context.library.TableAlbumCount()); }

FlatGeometry GeometryOf(const AlbumFlowContext& context) {
  return MakeFlatGeometry(context.display.logicalWidth(), context.display.logicalHeight(), context.layout);
}

// A share of a full move in the renderer's own units.
float OffsetFor(const AlbumFlowContext& context, float share) {
  return FlowUsesOpenGl(context) ? share * kGlMoveOffset : share * GeometryOf(context).moveDistance;
}

void PresentFrame(AlbumFlowContext& context, FramePacer& pacer) {
  context.host.DrawFlowOverlay();
  pacer.Wait();
  context.display.Present();
}

// The flat renderer's new centre turns to face the viewer from the side it came from.
void TurnToFacing(AlbumFlowState& state, AlbumFlowContext& context, FlowSide from, FramePacer& pacer) {
  const FlowSlotAlbums albums = FlowAlbums(state, context);
  const FlatGeometry geometry = GeometryOf(context);
  for (int step = kTurnToFacingFrom; step >= 0; --step) {
    state.flat.Render(context.display, context.library, albums, 0, geometry, step, from);
    PresentFrame(context, pacer);
  }
}

// direction −1: the previous album (the row moves right, positive offsets); +1: the next.
bool Move(AlbumFlowState& state, AlbumFlowContext& context, bool fast, int direction) {
  const int neighbour = state.current + direction;
  const bool possible = state.current > 0 && neighbour >= 1 && neighbour <= AlbumCountOf(context);
  DebugLine(direction < 0 ? u"Move2PrevAlbumFlow C=%d M=%d" : u"Move2NextAlbumFlow C=%d M=%d", state.current,
            fast ? 1 : 0);
  if (!possible) return false;
  context.host.StopListTimer();
  FramePacer pacer(context.clock);
  const float sign = direction < 0 ? 1.0f : -1.0f;
  // A drag towards this neighbour is continued from where it is.
  const float reached = state.drag * sign > 0 ? std::abs(state.drag) : 0;
  std::vector<float> shares;
  if (fast) {
    shares.push_back(std::max(kFastMoveFrame, reached));
  } else {
    for (float share : kMoveFrames) {
      if (share > reached) shares.push_back(share);
    }
  }
  for (float share : shares) {
    RenderFlow(state, context, sign * OffsetFor(context, share));
    PresentFrame(context, pacer);
  }
  state.current = neighbour;
  state.drag = 0;
  CacheCentreArt(state, context);
  if (!FlowUsesOpenGl(context)) {
    TurnToFacing(state, context, direction < 0 ? FlowSide::kLeft : FlowSide::kRight, pacer);
  }
  context.host.StartListTimer();
  return true;
}

}  // namespace

void EnterAlbumFlow(AlbumFlowState& state, const AlbumFlowContext& context, int playingAlbum) {
  const int count = AlbumCountOf(context);
  state.current = count == 0 ? 0 : (playingAlbum >= 1 && playingAlbum <= count ? playingAlbum : 1);
  state.followedAlbum = playingAlbum;
  state.drag = 0;
}

void ResetAlbumFlow(AlbumFlowState& state) {
  state.current = 0;
  state.followedAlbum = 0;
  state.drag = 0;
  state.flat.Clear();
}

FlowSlotAlbums FlowAlbums(const AlbumFlowState& state, const AlbumFlowContext& context) {
  return SlotAlbumsAround(state.current, context.library.TableAlbumCount());
}

void RenderFlow(AlbumFlowState& state, AlbumFlowContext& context, float offset) {
  const FlowSlotAlbums albums = FlowAlbums(state, context);
  if (FlowUsesOpenGl(context)) {
    context.gl.UploadSlots(context.library, albums);
    RenderGlParams params;
    params.zRotation = FlowZRotation(context.display.rotation());
    params.offset = offset;
    params.scale = kFlowScale;
    params.centreReflection = true;
    if (context.gl.RenderGL(context.display, params)) return;
    context.display.Clear(0);  // a frame that could not be read back shows nothing old
    return;
  }
  state.flat.Render(context.display, context.library, albums, offset, GeometryOf(context));
}

void RenderFlowAtDrag(AlbumFlowState& state, AlbumFlowContext& context) {
  RenderFlow(state, context, OffsetFor(context, state.drag));
}

bool MoveToPrevious(AlbumFlowState& state, AlbumFlowContext& context, bool fast) {
  return Move(state, context, fast, -1);
}

bool MoveToNext(AlbumFlowState& state, AlbumFlowContext& context, bool fast) { return Move(state, context, fast, 1); }

void CatchUp(AlbumFlowState& state, AlbumFlowContext& context, int playingAlbum) {
  if (playingAlbum <= 0 || playingAlbum == state.followedAlbum) return;
  const int count = AlbumCountOf(context);
  if (state.followedAlbum <= 0 || playingAlbum > count) {
    state.followedAlbum = playingAlbum;
    return;
  }
  const int d = playingAlbum - state.followedAlbum;
  state.followedAlbum = playingAlbum;
  // The row already shows it (the song was chosen in the flow itself).
  if (state.current == playingAlbum) return;
  if (std::abs(d) > kFlowSlots) {
    state.current = std::clamp(state.current + d, 1, count);
    state.drag = 0;
    CacheCentreArt(state, context);
    return;
  }
  for (int i = 0; i < std::abs(d); ++i) {
    if (!(d < 0 ? MoveToPrevious(state, context, true) : MoveToNext(state, context, true))) break;
  }
}

void CacheCentreArt(const AlbumFlowState& state, AlbumFlowContext& context) {
  const FlowSlotAlbums albums = FlowAlbums(state, context);
  for (int slot : {kCentreSlot, kCentreSlot - 1, kCentreSlot + 1}) {
    const int album = albums[static_cast<size_t>(slot)];
    if (album <= 0) continue;
    if (ArtCachedOf(context.library.AlbumTable[static_cast<size_t>(album)]) == kArtNotCached) {
      context.host.CacheAlbumArtNow(album);
    }
  }
}

int GlCentreCoverSize(const AlbumFlowGl& gl) {
  const double distance = std::abs(gl.eyeDistance());
  if (distance == 0 || gl.viewportHeight() <= 0) return 0;
  const double pixelsPerUnit = gl.viewportHeight() / 2.0 / (std::tan(kHalfFieldOfView) * distance);
  return static_cast<int>(std::lround(kQuadSide * kFlowScale * pixelsPerUnit));
}

bool RotationHandOver(AlbumFlowContext& context, const Surface& picture, int nowPlayingSize) {
  AlbumFlowGl& gl = context.gl;
  if (!gl.available() || !picture.HasPixels()) return false;
  const int side = context.layout.Scaled(64);
  Surface texture;
  if (!Scale(context.display.pixelFormat(), texture, picture, side, side, true, false)) return false;
  const float longer = static_cast<float>(std::max(picture.width(), picture.height()));
  gl.UploadTexture(texture, 0, 0, kCentreSlot, static_cast<float>(picture.width()) / longer,
                   static_cast<float>(picture.height()) / longer);
  // The turn that shows the picture as the flow's centre cover stands (the flow's z rotation, seen
  // through the cover's half turn), reached from the upright screen's way 10° a frame.
  const int rotation = context.display.rotation();
  const float endAngle = rotation == kRotation90 ? -90.0f : (rotation == kRotation270 ? -270.0f : 0.0f);
  const float direction = rotation == kRotation270 ? 1.0f : (rotation == kRotation90 ? -1.0f : 0.0f);
  const float flowSize = static_cast<float>(GlCentreCoverSize(gl));
  const float first = flowSize > 0 && nowPlayingSize > 0 ? static_cast<float>(nowPlayingSize) / flowSize : 1.0f;
  FramePacer pacer(context.clock);
  for (int frame = 0; frame < kHandOverFrames; ++frame) {
    const int left = kHandOverFrames - 1 - frame;
    const float angle = endAngle - direction * kHandOverStepDegrees * static_cast<float>(left);
    const float scale = first + (1.0f - first) * static_cast<float>(frame) / (kHandOverFrames - 1);
    gl.RenderSingleCover(context.display, angle, scale);
    PresentFrame(context, pacer);
  }
  gl.InvalidateSlot(kCentreSlot);
  return true;
}

}  // namespace mivo
