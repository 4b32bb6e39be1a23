// The album flow's three-dimensional renderer on OpenGL ES 1.x: seven textured quads standing in a
// row, the centre one facing the viewer and three on each side turned away, each with a darkened
// mirror image, drawn offscreen and read back into the display's back buffer. The scene is built
// upside down (covers hang from the baseline), which the bottom-up rows of the read-back turn the
// right way round on the screen.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "library/LibraryState.h"
#include "pixels/Display.h"
#include "pixels/Surface.h"
#include "platform/Clock.h"
#include "platform/DeviceFileSystem.h"
#include "platform/Gles.h"
#include "ui/FlowSlots.h"

namespace mivo {

using platform::GlFixed;

// What one frame is drawn with.
struct RenderGlParams {
  int zRotation = 0;            // degrees about the view axis (the display turned sideways)
  float offset = 0;             // the drag, in flow units: 8 brings a neighbour to the centre
  float lift = 0;               // p: the centre cover raised
  float depth = 0;              // d: the centre cover pushed back
  float scale = 0.6f;           // e
  bool centreReflection = true;
  bool present = false;         // swap to the screen instead of reading back into the back buffer
  float centreAngle = 0;        // the centre cover's own turn about the vertical axis, degrees
  bool flat = false;            // neighbours and centre stay in one plane
};

// The scale of the flow's frames.
inline constexpr float kFlowScale = 0.6f;

// The flow's z rotation for the display's rotation code: 90 for 4, 270 for 1, else 0.
int FlowZRotation(int displayRotation);
// −19 when the screen is 800 pixels in either direction, else −15.
float EyeDistanceFor(int width, int height);
// 16.16, truncated towards zero.
GlFixed ToFixed(double value);

class AlbumFlowGl {
 public:
  AlbumFlowGl() = default;
  ~AlbumFlowGl();
  AlbumFlowGl(const AlbumFlowGl&) = delete;
  AlbumFlowGl& operator=(const AlbumFlowGl&) = delete;

  // Takes a current context for a width × height screen and sets it up: black clear colour, depth
  // test, back faces culled, textures, smooth shading, the viewport, a 45° perspective from 1 to
  // 100, the texture names; then a cleared frame. Textures come from surfaces in `format`. False (and
  // no context kept) when the context is missing or gives no texture names.
  bool InitGL(std::unique_ptr<platform::Gles> gl, int width, int height, PixelFormat format);
  // The context goes (it tears itself down in its order).
  void TearDown();
  bool available() const { return gl_ != nullptr; }

  PixelFormat pixelFormat() const { return format_; }
  int viewportWidth() const { return viewportWidth_; }
  int viewportHeight() const { return viewportHeight_; }
  float eyeDistance() const { return eyeDistance_; }

  // The slot's texture gets the surface's pixels (w × h of it; 0 means the surface's size, RGB565);
  // its quad is scaled by scaleX and scaleY (the picture's sides relative to the longer one).
  void UploadTexture(const Surface& src, int w, int h, int slot, float scaleX, float scaleY);
  // The slot shows the album's thumbnail, or the default cover (record 0) while the album has no
  // art yet; album 0 leaves the slot empty. A cover keeps its texture while it moves along the row,
  // so a texture is uploaded only when its album (or the album's art) is new to the row.
  void UploadSlot(const LibraryState& library, int album, int slot);
  void UploadSlots(const LibraryState& library, const FlowSlotAlbums& albums);
  // The slot's texture is uploaded again next time (its picture was replaced).
  void InvalidateSlot(int slot);
  // Every slot is uploaded again next time (the album table was rebuilt).
  void ForgetTextures();
  int slotAlbum(int slot) const { return slots_[static_cast<size_t>(slot)].album; }
  GlFixed slotScaleX(int slot) const { return slots_[static_cast<size_t>(slot)].scaleX; }
  GlFixed slotScaleY(int slot) const { return slots_[static_cast<size_t>(slot)].scaleY; }
  // How many textures were uploaded so far (for the benchmarks and tests).
  uint64_t uploads() const { return uploads_; }

  // One frame of the row (slots without an album are left out; the centre is always drawn). Without
  // present, the frame is read back into the back buffer, which must be the viewport's size. False
  // when the frame could not be read back or swapped.
  bool RenderGL(Display& display, const RenderGlParams& params);
  // The rotation hand-over: one picture alone, in slot 3's texture, turned by (360 − angle)° about the
  // view axis and scaled by `scale`, read back into the back buffer.
  bool RenderSingleCover(Display& display, float angle, float scale);
  // The card turn of the Now Playing screen: slot 3's picture alone, as large as the logical screen at
  // scale 1, turned by `turn` degrees about its vertical axis (positive turns the right edge away),
  // read back into the back buffer.
  bool RenderCard(Display& display, double turn, double scale);

  // The drawing calls, for the tests.
  platform::Gles* gl() { return gl_.get(); }

 private:
  struct Slot {
    int album = -1;     // -1: to be uploaded again
    int texture = -1;   // the texture name showing it
    bool art = false;   // the album's own art (not the default cover)
    GlFixed scaleX = platform::kGlOne;
    GlFixed scaleY = platform::kGlOne;
  };
  struct TextureName {
    int album = -1;  // what the name holds; -1 nothing usable
    bool art = false;
  };

  void DrawCoverWithReflection(bool reflection);
  void BeginSingleCover();
  bool FinishSingleCover(Display& display, bool reflection);
  void DrawReflection();
  bool ReadBack(Display& display);
  // The slot shows the album through this texture name, which is uploaded unless it holds the picture.
  void Show(const LibraryState& library, int slot, int album, int texture);
  // A name holding the album's current picture that is not taken; -1 when there is none.
  int TextureHolding(const LibraryState& library, int album,
                     const std::array<bool, platform::kGlTextureNames>& taken) const;

  std::unique_ptr<platform::Gles> gl_;
  int viewportWidth_ = 0;
  int viewportHeight_ = 0;
  float eyeDistance_ = -15.0f;
  std::array<Slot, kFlowSlots> slots_{};
  std::array<TextureName, platform::kGlTextureNames> textures_{};
  platform::GlFace coverCull_ = platform::GlFace::kBack;
  platform::GlFace reflectionCull_ = platform::GlFace::kFront;
  uint64_t uploads_ = 0;
  PixelFormat format_ = kRgb565;
  std::vector<uint16_t> staging_;  // a texture's rows when they cannot go up as they are
};

// The set-up's diagnostic lines "OGL w=%d h=%d" and "OGL %d" (1 for success), each with the time of
// day, written to "\program files\lumo\Vorn.txt" when that folder exists.
void WriteOpenGlReport(platform::DeviceFileSystem& files, const platform::LocalTime& now, int width, int height,
                       bool success);

}  // namespace mivo
