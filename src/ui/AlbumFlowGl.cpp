/*
 * Draws the album row with OpenGL ES fixed-point calls. InitGL sets up the projection, depth,
 * culling and texture state and picks the eye distance. UploadSlots maps the seven slots' albums
 * onto texture names, reusing a name that already holds a cover's picture. RenderGL draws the six
 * side covers and then the centre one, each with a mirrored reflection. A frame either reaches the
 * screen by a buffer swap or is read back into the display's back buffer, converted to RGB555 when
 * the screen uses that. slots_ and textures_ are the shared bookkeeping, and each render returns
 * false until InitGL has succeeded.
 */
#include "ui/AlbumFlowGl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/DebugLog.h"
#include "platform/Format.h"


namespace mivo {

namespace {

using platform::GlCapability;
using platform::GlFace;
using platform::GlMatrixMode;
using platform::GlShading;
using platform::kGlOne;

// The quad every cover is drawn on, its texture corners and the strip through it.
constexpr int16_t kQuadVertices[] = {-5, -5, 0, 5, -5, 0, 5, 5, 0, -5, 5, 0};
// Texture coordinates in 16.16 fixed point. The vertex at x = -5 takes u = 1 and the one at x = 5
// takes u = 0, so the picture is mirrored across the quad; the 180° turn about the vertical axis
// that covers get when drawn brings it back.
constexpr GlFixed kTextureCorners[] = {kGlOne, 0, 0, 0, 0, kGlOne, kGlOne, kGlOne};
// Corners 0, 3, 1, 2 are (-5,-5), (-5,5), (5,-5) and (5,5), which make a two-triangle strip over
// the quad.
constexpr uint8_t kStripIndices[] = {0, 3, 1, 2};

// Where the slots stand along the row and how far each is turned about the vertical axis.
constexpr std::array<GlFixed, kFlowSlots> kSlotX = {-18 * kGlOne, -14 * kGlOne, -10 * kGlOne, 0,
                                                   10 * kGlOne,  14 * kGlOne,  18 * kGlOne};
// Side covers stand 10, 14 and 18 units out on each side, and the centre stands at 0. Left covers
// turn to 260° and right ones to 100°, each 80° off the centre's facing 180°.
constexpr std::array<int, kFlowSlots> kSlotAngle = {260, 260, 260, 180, 100, 100, 100};
// The reflection is a copy offset by the quad's full side of 10, so it meets the cover along one
// edge. Its black backing is shifted 0.02 in z so the two overlapping quads do not share a depth.
constexpr GlFixed kReflectionAlpha = 39321;   // 0.6
constexpr GlFixed kReflectionDepth = 1310;    // 0.02
constexpr GlFixed kReflectionDrop = 655360;   // 10

// A 45° vertical field of view. A viewport with an 800-pixel side puts the eye farther back (-19
// rather than -15), so the covers take a smaller share of the view.
constexpr double kFieldOfViewDegrees = 45.0;
constexpr double kNear = 1.0, kFar = 100.0;
constexpr double kPi = 3.14159265358979;
constexpr int kLargeScreenSide = 800;
constexpr float kLargeScreenEye = -19.0f, kSmallScreenEye = -15.0f;

constexpr char16_t kReportPath[] = u"\\program files\\lumo\\Vorn.txt";
constexpr char16_t kReportFolder[] = u"\\program files\\lumo";

GlFixed Abs(GlFixed v) { return v < 0 ? -v : v; }

// GL_RGB / GL_UNSIGNED_SHORT_5_6_5 pixels and an RGB555 screen's, both ways.
uint16_t To555(uint16_t pixel) { return static_cast<uint16_t>(((pixel >> 1) & 0x7FE0) | (pixel & 0x1F)); }
// Widens green from 5 bits to 6. Green and red shift up one bit, and green's top bit is copied
// into the new low bit, so full green 0x03E0 becomes 0x07E0 rather than 0x07C0.
uint16_t To565(uint16_t pixel) {
  return static_cast<uint16_t>(((pixel << 1) & 0xFFC0) | ((pixel >> 4) & 0x20) | (pixel & 0x1F));
}

}  // namespace

// The turn about the view axis that makes the row stand on a sideways display. The two sideways
// rotations map to each other's angles (270 gives 90, 90 gives 270), and anything else gives 0.
int FlowZRotation(int displayRotation) {
  if (displayRotation == kRotation270) return 90;
  if (displayRotation == kRotation90) return 270;
  return 0;
}

// An 800 on either side, as in 480×800 or 800×480, picks the far eye; any other size picks the
// near one.
float EyeDistanceFor(int width, int height) {
  return width == kLargeScreenSide || height == kLargeScreenSide ? kLargeScreenEye : kSmallScreenEye;
}

// 16.16 fixed point, truncated toward zero: 0.6 × 65536 = 39321.6 becomes 39321.
GlFixed ToFixed(double value) { return static_cast<GlFixed>(value * 65536.0); }

AlbumFlowGl::~AlbumFlowGl() = default;

bool AlbumFlowGl::InitGL(std::unique_ptr<platform::Gles> gl, int width, int height, PixelFormat format) {
  // The old context goes first, so a failure leaves no context and empty bookkeeping. A context
  // passed in that fails is dropped with the argument.
  TearDown();
  if (!gl || width <= 0 || height <= 0) return false;
  platform::Gles& g = *gl;
  g.ClearColour(0, 0, 0, kGlOne);
  g.ShadeModel(GlShading::kFlat);
  g.Enable(GlCapability::kDepthTest);
  g.Enable(GlCapability::kCullFace);
  g.Enable(GlCapability::kTexture2D);
  g.ShadeModel(GlShading::kSmooth);
  g.Viewport(0, 0, width, height);
  g.MatrixMode(GlMatrixMode::kProjection);
  g.LoadIdentity();
  // A symmetric frustum at near plane 1: yMax = tan 22.5° ≈ 0.414, and x spans yMax times the
  // aspect, e.g. 480/800 = 0.6 gives ±0.248.
  const double aspect = static_cast<double>(width) / height;
  const double yMax = std::tan(kFieldOfViewDegrees / 2 * kPi / 180);
  g.Frustum(ToFixed(-yMax * aspect), ToFixed(yMax * aspect), ToFixed(-yMax), ToFixed(yMax), ToFixed(kNear),
            ToFixed(kFar));
  g.MatrixMode(GlMatrixMode::kModelView);
  // The context is kept, and its size recorded, only once texture names exist.
  if (!g.GenTextures()) return false;
  g.Clear();
  g.Flush();
  gl_ = std::move(gl);
  viewportWidth_ = width;
  viewportHeight_ = height;
  eyeDistance_ = EyeDistanceFor(width, height);
  format_ = format;
  slots_ = {};
  textures_ = {};
  return true;
}

void AlbumFlowGl::TearDown() {
  gl_.reset();
  slots_ = {};
  textures_ = {};
}

void AlbumFlowGl::UploadTexture(const Surface& src, int w, int h, int slot, float scaleX, float scaleY) {
  if (!gl_ || slot < 0 || slot >= kFlowSlots || !src.HasPixels()) return;
  Slot& s = slots_[static_cast<size_t>(slot)];
  // A slot with no texture name yet takes the name numbered as the slot itself.
  if (s.texture < 0) s.texture = slot;
  // A size of 0 means the picture's full size; larger values are clipped to it.
  w = w == 0 ? src.width() : std::min(w, src.width());
  h = h == 0 ? src.height() : std::min(h, src.height());
  // Whole rows of RGB565 go straight up; a narrower part or another pixel format is copied first.
  const bool rgb565 = format_ == kRgb565;
  // A direct upload needs whole rows in RGB565. Otherwise w pixels of each of the first h rows are
  // copied into staging_, and converted from 555 when the screen is not 565.
  if (w == src.width() && rgb565) {
    gl_->UploadTexture(s.texture, src.pixels().data(), w, h);
  } else {
    staging_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
      uint16_t* row = staging_.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
      std::copy_n(src.Row(y), w, row);
      if (!rgb565) std::transform(row, row + w, row, To565);
    }
    gl_->UploadTexture(s.texture, staging_.data(), w, h);
  }
  ++uploads_;
  s.scaleX = ToFixed(scaleX);
  s.scaleY = ToFixed(scaleY);
  // The name is marked as holding nothing until Show records its album. A direct call, as the
  // rotation hand-over makes, therefore leaves it unmatched by TextureHolding.
  textures_[static_cast<size_t>(s.texture)] = {};
}

// Binds the slot to the name and uploads only when that name does not already hold this album with
// the same art flag. A missing record clears the name.
void AlbumFlowGl::Show(const LibraryState& library, int slot, int album, int texture) {
  Slot& s = slots_[static_cast<size_t>(slot)];
  bool art = false;
  const Album* record = FlowCoverRecord(library, album, art);
  s.album = album;
  s.texture = texture;
  s.art = art;
  TextureName& name = textures_[static_cast<size_t>(texture)];
  if (record == nullptr) {
    name = {};
    return;
  }
  if (name.album != album || name.art != art) {
    UploadTexture(record->thumbnail, 0, 0, slot, record->scaleX, record->scaleY);
    name = {album, art};
  }
  // The scales are set even without an upload, since the slot may have taken over a name another
  // slot filled.
  s.scaleX = ToFixed(record->scaleX);
  s.scaleY = ToFixed(record->scaleY);
}

// Returns the first free name holding this album under its current art flag, or -1. A cover that
// has gained its art since it was uploaded no longer matches, so it is uploaded again.
int AlbumFlowGl::TextureHolding(const LibraryState& library, int album,
                                const std::array<bool, platform::kGlTextureNames>& taken) const {
  bool art = false;
  FlowCoverRecord(library, album, art);
  for (int t = 0; t < platform::kGlTextureNames; ++t) {
    const TextureName& name = textures_[static_cast<size_t>(t)];
    if (!taken[static_cast<size_t>(t)] && name.album == album && name.art == art) return t;
  }
  return -1;
}

void AlbumFlowGl::UploadSlot(const LibraryState& library, int album, int slot) {
  if (slot < 0 || slot >= kFlowSlots) return;
  Slot& s = slots_[static_cast<size_t>(slot)];
  // -1 marks a real album still to be uploaded once there is a context; 0 is an empty slot, and
  // rendering skips both.
  if (!gl_ || album <= 0) {
    s = Slot{};
    s.album = album <= 0 ? 0 : -1;
    return;
  }
  bool art = false;
  FlowCoverRecord(library, album, art);
  if (s.album == album && s.art == art && s.texture >= 0) return;
  // The names the other slots show are taken; this slot's own may be reused.
  std::array<bool, platform::kGlTextureNames> taken{};
  for (int i = 0; i < kFlowSlots; ++i) {
    const Slot& other = slots_[static_cast<size_t>(i)];
    if (i != slot && other.album > 0 && other.texture >= 0) taken[static_cast<size_t>(other.texture)] = true;
  }
  // The order of preference is a free name already holding the picture, then this slot's own name,
  // then the lowest free name.
  int texture = TextureHolding(library, album, taken);
  if (texture < 0 && s.texture >= 0 && !taken[static_cast<size_t>(s.texture)]) texture = s.texture;
  for (int t = 0; texture < 0 && t < platform::kGlTextureNames; ++t) {
    if (!taken[static_cast<size_t>(t)]) texture = t;
  }
  Show(library, slot, album, texture);
}

void AlbumFlowGl::UploadSlots(const LibraryState& library, const FlowSlotAlbums& albums) {
  if (!gl_) return;
  // First every slot whose picture a texture holds already takes that texture (after a move the
  // covers keep theirs), then the rest are uploaded into the names left over.
  std::array<bool, platform::kGlTextureNames> taken{};
  std::array<bool, kFlowSlots> placed{};
  for (int i = 0; i < kFlowSlots; ++i) {
    const int album = albums[static_cast<size_t>(i)];
    // Empty slots are cleared, count as placed and take no name.
    if (album <= 0) {
      slots_[static_cast<size_t>(i)] = Slot{};
      slots_[static_cast<size_t>(i)].album = 0;
      placed[static_cast<size_t>(i)] = true;
      continue;
    }
    const int texture = TextureHolding(library, album, taken);
    if (texture < 0) continue;
    taken[static_cast<size_t>(texture)] = true;
    Show(library, i, album, texture);
    placed[static_cast<size_t>(i)] = true;
  }
  for (int i = 0; i < kFlowSlots; ++i) {
    if (placed[static_cast<size_t>(i)]) continue;
    // Each slot still unplaced takes the lowest name not yet taken, and Show uploads into it.
    // After a one-album move, the covers still in view keep their names and only the newly shown
    // album is uploaded.
    int texture = 0;
    while (taken[static_cast<size_t>(texture)]) ++texture;
    taken[static_cast<size_t>(texture)] = true;
    Show(library, i, albums[static_cast<size_t>(i)], texture);
  }
}

// Forgets both what the slot shows and what its name holds, so the next upload of the slots writes
// this cover again. The hand-over uses it after overwriting the centre texture.
void AlbumFlowGl::InvalidateSlot(int slot) {
  if (slot < 0 || slot >= kFlowSlots) return;
  Slot& s = slots_[static_cast<size_t>(slot)];
  if (s.texture >= 0) textures_[static_cast<size_t>(s.texture)] = {};
  s.album = -1;
}

// Keeps the context but drops the bookkeeping, so every cover is uploaded again on the next
// UploadSlots.
void AlbumFlowGl::ForgetTextures() {
  slots_ = {};
  textures_ = {};
}

// The darkened mirror image under the cover: an opaque black backing, then the cover mirrored and
// blended over it at 0.6.
void AlbumFlowGl::DrawReflection() {
  platform::Gles& g = *gl_;
  g.PushMatrix();
  g.Scale(kGlOne, -kGlOne, kGlOne);
  g.Translate(0, -kReflectionDrop, kReflectionDepth);
  // The y mirror reverses the winding, so the reflection culls the other face; the cover's culling
  // is restored before the last pop.
  g.CullFace(reflectionCull_);
  g.Colour(0, 0, 0, kGlOne);
  g.DrawStrip(kStripIndices, 4);
  g.PopMatrix();
  g.PushMatrix();
  g.Scale(kGlOne, -kGlOne, kGlOne);
  g.Translate(0, -kReflectionDrop, 0);
  // Blending is on only for the mirrored copy, with colour alpha 0.6, so it shows at 0.6 over the
  // black backing.
  g.Enable(GlCapability::kBlend);
  g.BlendSourceAlpha();
  g.Colour(kGlOne, kGlOne, kGlOne, kReflectionAlpha);
  g.DrawStrip(kStripIndices, 4);
  g.Disable(GlCapability::kBlend);
  g.CullFace(coverCull_);
  g.PopMatrix();
}

void AlbumFlowGl::DrawCoverWithReflection(bool reflection) {
  if (reflection) DrawReflection();
  gl_->DrawStrip(kStripIndices, 4);
}

bool AlbumFlowGl::RenderGL(Display& display, const RenderGlParams& params) {
  if (!gl_) return false;
  platform::Gles& g = *gl_;
  // o is half the scaled offset; D = 2.5·o is the sideways shift of the moving covers; E = 4·o,
  // clamped to ±u with u = 15·scale, is how far they move in depth. For example scale 1 and offset
  // 4 give o = 2, D = 5 and E = 8.
  const double drag = params.offset;
  const double e = params.scale;
  const GlFixed o = ToFixed(drag * e) / 2;
  const GlFixed u = ToFixed(e * 15);
  const auto D = static_cast<GlFixed>(o * 2.5);
  const GlFixed E = std::clamp(4 * o, -u, u);
  const GlFixed H = ToFixed(params.depth * e);
  const GlFixed eye = ToFixed(eyeDistance_);

  g.LoadIdentity();
  g.EnableArrays(kQuadVertices, kTextureCorners);
  // When presenting, the frame goes straight to the screen, flipped in y and with the z turn
  // reversed. That reverses the winding, so the culled faces swap; otherwise the frame is read
  // back.
  if (params.present) {
    if (params.zRotation != 0) g.Rotate(ToFixed(360 - params.zRotation), 0, 0, kGlOne);
    g.Translate(o, 0, eye);
    g.Scale(kGlOne, -kGlOne, kGlOne);
    coverCull_ = GlFace::kFront;
    reflectionCull_ = GlFace::kBack;
  } else {
    if (params.zRotation != 0) g.Rotate(ToFixed(params.zRotation), 0, 0, kGlOne);
    g.Translate(o, 0, eye);
    coverCull_ = GlFace::kBack;
    reflectionCull_ = GlFace::kFront;
  }
  g.CullFace(coverCull_);
  // A scale of 0 skips this scaling rather than collapsing the row.
  if (params.scale != 0) g.Scale(ToFixed(e), ToFixed(e), kGlOne);
  g.Translate(0, 0, -u);
  g.PushMatrix();

  // Each side cover is drawn from the row's saved matrix and popped back to it; the push after
  // each pop saves it again for the next cover and the centre.
  for (int slot : {0, 1, 2, 4, 5, 6}) {
    const Slot& s = slots_[static_cast<size_t>(slot)];
    if (s.album <= 0 || s.texture < 0) continue;
    const GlFixed x = kSlotX[static_cast<size_t>(slot)];
    // A cover with scaleY below 1 is shifted by (1 − scaleY)·5, so its edge at +5 stays level with
    // a full cover's.
    const GlFixed y = (kGlOne - s.scaleY) * 5;
    const int angle = kSlotAngle[static_cast<size_t>(slot)];
    // Only the neighbour the drag brings in moves in depth and turns, 10° per unit of drag: slot 2
    // for a positive drag, slot 4 for a negative one. For example drag 4 turns slot 2 from 260° to
    // 220°.
    const bool approaching = (slot == 2 && drag > 0) || (slot == 4 && drag < 0);
    if (approaching) {
      const GlFixed z = params.flat ? 0 : (slot == 2 ? E : -E);
      g.Translate(x + D, y, z);
      g.Rotate(ToFixed(angle - drag * 10), 0, kGlOne, 0);
    } else {
      g.Translate(x, y, 0);
      g.Rotate(angle * kGlOne, 0, kGlOne, 0);
    }
    g.Scale(s.scaleX, s.scaleY, kGlOne);
    g.BindTexture(s.texture);
    DrawCoverWithReflection(true);
    g.PopMatrix();
    g.PushMatrix();
  }

  const Slot& centre = slots_[kCentreSlot];
  // With centreReflection the centre gets the same (1 − scaleY)·5 shift as the side covers; p adds
  // the caller's lift on top.
  const GlFixed lift = params.centreReflection ? (kGlOne - centre.scaleY) * 5 : 0;
  const GlFixed p = ToFixed(params.lift);
  if (params.flat) {
    g.Translate(D, lift + p, 0);
  } else {
    // The centre comes nearer than the side covers by u − |E|, less the caller's depth H. At rest
    // (E = 0) it is a full u nearer, and a drag pulls it back toward the row.
    g.Translate(D, lift + p, (u - Abs(E)) - H);
  }
  // Facing at 180° plus the caller's angle, turning 10° per unit of drag as it leaves; drag 4
  // gives 140°.
  g.Rotate(ToFixed(params.centreAngle + 180 - drag * 10), 0, kGlOne, 0);
  g.Scale(centre.scaleX, centre.scaleY, kGlOne);
  // A centre without a name falls back to the name numbered as the slot, which UploadTexture
  // assigns by default.
  g.BindTexture(centre.texture >= 0 ? centre.texture : kCentreSlot);
  DrawCoverWithReflection(params.centreReflection);
  g.PopMatrix();

  g.DisableArrays();
  g.Finish();
  // The swap shows the frame, and the clear after it readies the next; the read-back's result says
  // whether the frame reached the display.
  if (params.present) {
    const bool swapped = g.SwapBuffers();
    g.Clear();
    return swapped;
  }
  return ReadBack(display);
}

// A frame of slot 3's picture alone: culled as the flow's covers are, without the row around it.
void AlbumFlowGl::BeginSingleCover() {
  platform::Gles& g = *gl_;
  g.LoadIdentity();
  g.EnableArrays(kQuadVertices, kTextureCorners);
  // The same culling RenderGL uses when it reads back, so the callers' 180° turn about y shows the
  // cover's front.
  coverCull_ = GlFace::kBack;
  reflectionCull_ = GlFace::kFront;
  g.CullFace(coverCull_);
}

// Needs BeginSingleCover and the caller's matrix first; it binds, draws and reads back.
bool AlbumFlowGl::FinishSingleCover(Display& display, bool reflection) {
  platform::Gles& g = *gl_;
  const Slot& centre = slots_[kCentreSlot];
  g.BindTexture(centre.texture >= 0 ? centre.texture : kCentreSlot);
  g.PushMatrix();
  DrawCoverWithReflection(reflection);
  g.PopMatrix();
  g.DisableArrays();
  g.Finish();
  return ReadBack(display);
}

bool AlbumFlowGl::RenderSingleCover(Display& display, float angle, float scale) {
  if (!gl_) return false;
  platform::Gles& g = *gl_;
  const Slot& centre = slots_[kCentreSlot];
  BeginSingleCover();
  // Sized like the flow's centre cover at scale 1, at the same distance.
  const GlFixed s = ToFixed(scale * kFlowScale);
  g.Scale(s, s, kGlOne);
  g.Translate(0, 0, ToFixed(eyeDistance_));
  // The cover is turned to face the viewer, then by 360 − angle about the view axis; angle −90
  // gives 450, i.e. 90°.
  g.Rotate(180 * kGlOne, 0, kGlOne, 0);
  g.Rotate(ToFixed(360 - angle), 0, 0, kGlOne);
  g.Scale(centre.scaleX, centre.scaleY, kGlOne);
  return FinishSingleCover(display, true);
}

bool AlbumFlowGl::RenderCard(Display& display, double turn, double scale) {
  if (!gl_ || viewportHeight_ <= 0) return false;
  platform::Gles& g = *gl_;
  BeginSingleCover();
  // The row's turn for a display turned sideways, so that the card stands on the logical screen.
  const int zRotation = FlowZRotation(display.rotation());
  if (zRotation != 0) g.Rotate(zRotation * kGlOne, 0, 0, kGlOne);
  g.Translate(0, 0, ToFixed(eyeDistance_));
  g.Rotate(ToFixed(180 + turn), 0, kGlOne, 0);
  // At scale 1 the quad covers the logical screen: the field of view spans the viewport's height.
  const double unitsPerPixel =
      2 * std::tan(kFieldOfViewDegrees / 2 * kPi / 180) * std::abs(eyeDistance_) / viewportHeight_;
  // The quad's side, 10, is read from the vertex table so the two stay in step.
  const double quadSide = kQuadVertices[3] - kQuadVertices[0];
  g.Scale(ToFixed(display.logicalWidth() * unitsPerPixel / quadSide * scale),
          ToFixed(display.logicalHeight() * unitsPerPixel / quadSide * scale), kGlOne);
  return FinishSingleCover(display, false);
}

bool AlbumFlowGl::ReadBack(Display& display) {
  platform::Gles& g = *gl_;
  // ReadPixels writes viewportWidth × viewportHeight straight into the back buffer, so it runs
  // only when that equals the display's physical size. Otherwise nothing is copied and false is
  // returned, though the buffer is still cleared.
  const bool fits = display.physicalWidth() == viewportWidth_ && display.physicalHeight() == viewportHeight_;
  if (fits) {
    uint16_t* pixels = display.backBuffer().data();
    g.ReadPixels(viewportWidth_, viewportHeight_, pixels);
    if (display.pixelFormat() != kRgb565) {
      // GL returns RGB565, so an RGB555 screen has each pixel narrowed in place.
      for (uint16_t& pixel : display.backBuffer()) pixel = To555(pixel);
    }
  }
  g.Clear();
  return fits;
}

void WriteOpenGlReport(platform::DeviceFileSystem& files, const platform::LocalTime& now, int width, int height,
                       bool success) {
  // Writes only when the folder already exists. "wb" replaces any earlier report with two
  // timestamped lines: the size, and 1 or 0 for success.
  if (!files.IsDirectory(kReportFolder)) return;
  platform::BufferedFile file = files.OpenFile(kReportPath, "wb");
  if (!file.IsOpen()) return;
  std::array<char16_t, 64> line;
  size_t length = platform::Format(line, u"OGL w=%d h=%d", width, height);
  WriteTimedLine(file, now, std::u16string_view(line.data(), length));
  length = platform::Format(line, u"OGL %d", success ? 1 : 0);
  WriteTimedLine(file, now, std::u16string_view(line.data(), length));
}

}  // namespace mivo
