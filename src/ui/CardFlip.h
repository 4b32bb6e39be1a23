// The card turn of the Now Playing screen: the screen's picture turns over like a card to show the
// other layout (the album's song list on the back of the cover, and back again), or a new cover
// turns in. Every frame draws the card, then the status bar and the song bar over it, and presents.
//
// With OpenGL ES the picture is uploaded as a texture of (256 << s) × (512 << s) and drawn as one
// textured quad read back into the back buffer: 2 frames shrink it to 0.95 and 0.9, 4 frames turn it
// about its vertical axis by 18°, 36°, 54° and 72°, then the other face is uploaded and 3 frames go
// on at 288°, 306° and 324° at 0.9, and 2 frames grow it back to 0.95 and 1.0 (the angles negated
// for the other direction); the log shows the turn's name at the start and "<name> End" at the end.
// Without it the flat turn does the same with the warp: the picture shrinks by 1/32 of its size per
// frame for two frames, turns through the same angles in perspective (fill 0x10, with its mirror
// image) and grows back. Frames are at least 33 ms apart: the rest of the time is slept.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "pixels/Display.h"
#include "pixels/Surface.h"
#include "pixels/SurfaceCopy.h"  // CaptureLogicalScreen, for the card's face
#include "platform/Clock.h"

namespace mivo {

struct FlipStep {
  double angle = 0;   // degrees about the vertical axis
  double scale = 1;
  bool newFace = false;  // the face after the turn
};

// direction +1 turns the right edge away first, -1 the left edge.
std::vector<FlipStep> OpenGlFlipSteps(int direction);
std::vector<FlipStep> FlatFlipSteps(int direction);

inline constexpr uint32_t kFlipFrameMs = 33;
inline constexpr uint8_t kFlipFillByte = 0x10;
// The texture the face is uploaded as, in units of 1 << s.
inline constexpr int kFlipTextureWidth = 256;
inline constexpr int kFlipTextureHeight = 512;

// The warp corners of a w × h face turned by `angle` at `scale`: the card narrows with the cosine
// and its far edge shortens by an eighth of the sine of its height. The card is `width` wide and
// `height` high (before the mirror image).
struct CardCorners {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
  int width = 0, height = 0;
};
CardCorners TurnedCard(int w, int h, double angle, double scale);

// The OpenGL ES frame of one card (the single-cover frame of the album flow's renderer).
class CardRenderer {
 public:
  virtual ~CardRenderer() = default;
  // The face becomes the card's texture, width × height of it.
  virtual bool UploadCard(const Surface& face, int width, int height) = 0;
  // The card turned by `angle` degrees about its vertical axis at `scale`, read back into the back
  // buffer. False when the frame could not be made.
  virtual bool RenderCard(Display& display, double angle, double scale) = 0;
};

// What a turn asks of its screen.
class CardFlipScreen {
 public:
  virtual ~CardFlipScreen() = default;
  // The screen's picture as it stands (logical size), without the bars drawn over the card.
  virtual void ComposeFace(Surface& face) = 0;
  // Half-way: the screen changes to what the other face shows.
  virtual void TurnOver() = 0;
  // The status bar and the song bar over the frame.
  virtual void DrawBars() = 0;
};

class CardFlip {
 public:
  // The face the turn starts from: the screen as it stands now.
  void Begin(CardFlipScreen& screen);
  // Runs the turn from that face to its end. renderer: the OpenGL ES frame, or null for the flat
  // turn. logName is written at the start and with " End" at the end of an OpenGL ES turn.
  void Turn(Display& display, platform::Clock& clock, CardFlipScreen& screen, CardRenderer* renderer, int direction,
            int unit, std::u16string_view logName);

  // How many frames the last turn presented (for the tests).
  int framesShown() const { return frames_; }

 private:
  void DrawFlat(Display& display, const Surface& face, const FlipStep& step);
  void Pace(platform::Clock& clock);

  Surface oldFace_, newFace_, card_;
  uint32_t lastFrame_ = 0;
  bool paced_ = false;
  int frames_ = 0;
};

}  // namespace mivo
