/*
 * Turns logical lines and rectangles into physical rectangles according to the rotation, then
 * clips them and fills them row by row in the back buffer. Full weight is a plain fill and any
 * other weight is a blend. Outside GDI mode the mapping agrees with Display::SetRotation, so fills
 * land on the same pixels as logical addressing.
 */
#include "pixels/Fills.h"

#include <algorithm>
#include <utility>

#include "pixels/PixelRuns.h"

namespace mivo {

namespace {

// Physical pixels left ≤ x < right, top ≤ y < bottom.
struct PhysicalRect {
  // These are 64-bit so that w − x2 and similar differences never overflow for any int input.
  int64_t left;
  int64_t top;
  int64_t right;
  int64_t bottom;
};

PhysicalRect Normalised(int64_t xa, int64_t ya, int64_t xb, int64_t yb) {
  return {std::min(xa, xb), std::min(ya, yb), std::max(xa, xb), std::max(ya, yb)};
}

void FillPhysical(Display& display, PhysicalRect rect, uint16_t colour, int alpha) {
  const int width = display.physicalWidth();
  const int64_t left = std::max<int64_t>(rect.left, 0), right = std::min<int64_t>(rect.right, width);
  const int64_t top = std::max<int64_t>(rect.top, 0), bottom = std::min<int64_t>(rect.bottom, display.physicalHeight());
  const uint32_t weight = ClampWeight(alpha);
  // Clipping may leave nothing to fill, and weight 0 would change no pixel, so both cases return
  // early.
  if (left >= right || top >= bottom || weight == 0) return;
  const auto count = static_cast<size_t>(right - left);
  for (int64_t y = top; y < bottom; ++y) {
    // Rows are width elements apart, as SetUpBackBuffer sets yStep.
    uint16_t* run = display.backBuffer().data() + y * width + left;
    if (weight == kOpaque) {
      runs::Fill(run, count, colour);
    } else {
      runs::BlendFill(display.pixelFormat(), run, count, colour, weight);
    }
  }
}

// The physical pixels of logical row y, x1 ≤ x < x2 (x1 ≤ x2), the same pixels a blit would reach.
PhysicalRect LineOnScreen(const Display& display, int64_t x1, int64_t y, int64_t x2, int rotation) {
  const int64_t w = display.physicalWidth(), h = display.physicalHeight();
  if (display.outputMode() == OutputMode::kGdi) return {x1, y, x2, y + 1};
  switch (rotation) {
    case kRotation90:
      // On a 240 × 320 screen at 90°, logical row 10 with x from 0 to 50 becomes physical column
      // 10, rows 270 to 320, because logical x counts up from the bottom.
      return {y, h - x2, y + 1, h - x1};
    case kRotation180:
      return {w - x2, h - y - 1, w - x1, h - y};
    case kRotation270:
      return {w - 1 - y, x1, w - y, x2};
    default:
      return {x1, y, x2, y + 1};
  }
}

PhysicalRect RectOnScreen(const Display& display, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int rotation,
                          bool gdiOverride) {
  const int64_t w = display.physicalWidth(), h = display.physicalHeight();
  // GDI mode skips the turn here only with gdiOverride, whereas DrawHLine always skips it in that
  // mode.
  if (gdiOverride && display.outputMode() == OutputMode::kGdi) return Normalised(x1, y1, x2, y2);
  switch (rotation) {
    case kRotation90:
      return Normalised(y1, h - x1, y2, h - x2);
    case kRotation180:
      return Normalised(w - x1, h - y1, w - x2, h - y2);
    case kRotation270:
      return Normalised(w - y1, x1, w - y2, x2);
    default:
      return Normalised(x1, y1, x2, y2);
  }
}

}  // namespace

void DrawHLine(Display& display, int x1, int y, int x2, uint16_t colour, int rotation, int alpha) {
  // LineOnScreen needs x1 ≤ x2.
  if (x1 > x2) std::swap(x1, x2);
  FillPhysical(display, LineOnScreen(display, x1, y, x2, rotation), colour, alpha);
}

void FillBrushRect(Display& display, int x1, int y1, int x2, int y2, int alpha, int rotation, bool gdiOverride) {
  const auto& brush = display.selectedBrush();
  if (!brush) return;
  FillPhysical(display, RectOnScreen(display, x1, y1, x2, y2, rotation, gdiOverride), brush->colour, alpha);
}

void FillColourRect(Display& display, uint16_t colour, int x1, int y1, int x2, int y2, int alpha) {
  const std::optional<Brush> previous = display.selectedBrush();
  const Brush brush = MakeBrush(colour);
  // SelectBrush stores a copy, so the local brush does not need to outlive the call.
  display.SelectBrush(&brush);
  FillBrushRect(display, x1, y1, x2, y2, alpha, display.rotation(), false);
  // When no brush was selected before, the temporary brush stays selected, because there is
  // nothing to restore.
  if (previous) display.SelectBrush(&*previous);
}

}  // namespace mivo
