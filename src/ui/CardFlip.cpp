/*
 * Animates a screen turning over like a card. A fixed list of steps shrinks the card, turns it
 * through four angles, switches to the new face, turns it through three more and grows it back.
 * Each step draws the old or the new face, through the renderer when one is given and otherwise by
 * warping a flat copy, then draws the bars and waits out the frame time. Begin must compose the
 * old face before Turn runs; Turn turns the screen over at the first new-face step.
 */
#include "ui/CardFlip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "pixels/Blit.h"
#include "pixels/Warp.h"
#include "platform/DebugLog.h"

namespace mivo {

namespace {

// The turned card's far edge loses an eighth of its height times the sine of the angle, at top and
// bottom.
constexpr double kPerspective = 1.0 / 8;
constexpr double kFirstHalf[] = {18, 36, 54, 72};
constexpr double kSecondHalf[] = {288, 306, 324};
constexpr double kShrunk = 0.9;
constexpr double kHalfShrunk = 0.95;
constexpr double kFlatShrinkStep = 1.0 / 32;

// Eleven steps: two shrinks, four old-face angles, three new-face angles, then two steps growing
// back; a negative direction mirrors the angles.
std::vector<FlipStep> Steps(int direction, double halfShrunk, double shrunk) {
  const double sign = direction < 0 ? -1 : 1;
  std::vector<FlipStep> steps;
  steps.push_back({0, halfShrunk, false});
  steps.push_back({0, shrunk, false});
  for (double angle : kFirstHalf) steps.push_back({sign * angle, shrunk, false});
  for (double angle : kSecondHalf) steps.push_back({sign * angle, shrunk, true});
  steps.push_back({0, halfShrunk, true});
  steps.push_back({0, 1, true});
  return steps;
}

}  // namespace

std::vector<FlipStep> OpenGlFlipSteps(int direction) { return Steps(direction, kHalfShrunk, kShrunk); }

// The flat path shrinks by 1/32 per step instead, to 31/32 and then 30/32.
std::vector<FlipStep> FlatFlipSteps(int direction) {
  return Steps(direction, 1 - kFlatShrinkStep, 1 - 2 * kFlatShrinkStep);
}

CardCorners TurnedCard(int w, int h, double angle, double scale) {
  const double radians = angle * std::numbers::pi / 180;
  CardCorners c;
  const int scaledWidth = static_cast<int>(std::lround(w * scale));
  c.height = std::max(static_cast<int>(std::lround(h * scale)), 1);
  // The width is foreshortened by |cos|; e.g. 200 wide at scale 0.9 and 60° becomes 180, then 90.
  // Both sizes stay at least 1 for the warp.
  c.width = std::max(static_cast<int>(std::lround(scaledWidth * std::fabs(std::cos(radians)))), 1);
  const double sine = std::sin(radians);
  // E.g. height 180 at 60°: 180 × 0.866 / 8 rounds to 19 pixels taken off the far edge at top and
  // at bottom.
  const int shortening = static_cast<int>(std::lround(c.height * std::fabs(sine) * kPerspective));
  c.x1 = c.x3 = 0;
  c.x2 = c.x4 = c.width;
  // The far edge is the right one while the sine is positive, the left one after half a turn.
  const int farTop = shortening, farBottom = c.height - shortening;
  if (sine >= 0) {
    c.y1 = 0, c.y3 = c.height, c.y2 = farTop, c.y4 = farBottom;
  } else {
    c.y1 = farTop, c.y3 = farBottom, c.y2 = 0, c.y4 = c.height;
  }
  return c;
}

void CardFlip::DrawFlat(Display& display, const Surface& face, const FlipStep& step) {
  // The flat path clears the whole screen before each step.
  display.Clear(0);
  const CardCorners c = TurnedCard(face.width(), face.height(), step.angle, step.scale);
  // If the warp fails, the frame shows only the cleared screen.
  if (!Warp(display.pixelFormat(), card_, face, c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, kFlipFillByte, true))
    return;
  const int x = (display.logicalWidth() - c.width) / 2;
  // The card is centred vertically on the face's own height, not the display's.
  const int y = (face.height() - c.height) / 2;
  Blit(display, card_, x, y, 0, 0, 0, 0, BLIT_KEY, kOpaque);
}

void CardFlip::Pace(platform::Clock& clock) {
  const uint32_t now = clock.TickCount();
  // Sleeps off whatever is left of kFlipFrameMs since the last frame, but never before Turn's
  // first frame. The unsigned difference stays correct across a wrap of the tick counter.
  if (paced_ && now - lastFrame_ < kFlipFrameMs) clock.Sleep(kFlipFrameMs - (now - lastFrame_));
  lastFrame_ = clock.TickCount();
  paced_ = true;
}

void CardFlip::Begin(CardFlipScreen& screen) { screen.ComposeFace(oldFace_); }

void CardFlip::Turn(Display& display, platform::Clock& clock, CardFlipScreen& screen, CardRenderer* renderer,
                    int direction, int unit, std::u16string_view logName) {
  frames_ = 0;
  paced_ = false;
  if (renderer) DebugLine(u"%s", logName);
  const int textureWidth = kFlipTextureWidth * unit, textureHeight = kFlipTextureHeight * unit;
  if (renderer) renderer->UploadCard(oldFace_, textureWidth, textureHeight);
  bool turned = false;
  for (const FlipStep& step : renderer ? OpenGlFlipSteps(direction) : FlatFlipSteps(direction)) {
    // At the first new-face step the screen turns over and composes the new face, and the
    // renderer's texture is replaced with it.
    if (step.newFace && !turned) {
      turned = true;
      screen.TurnOver();
      screen.ComposeFace(newFace_);
      if (renderer) renderer->UploadCard(newFace_, textureWidth, textureHeight);
    }
    const Surface& face = step.newFace ? newFace_ : oldFace_;
    if (renderer) {
      // A step the renderer fails to render falls back to flat drawing.
      if (!renderer->RenderCard(display, step.angle, step.scale)) DrawFlat(display, face, step);
    } else {
      DrawFlat(display, face, step);
    }
    // The bars are drawn over every frame before it is paced and presented.
    screen.DrawBars();
    Pace(clock);
    display.Present();
    ++frames_;
  }
  if (renderer) DebugLine(u"%s End", logName);
}

}  // namespace mivo

