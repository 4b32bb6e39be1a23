// Solid colour drawn straight into the back buffer: separator lines and brush-filled rectangles.
// Coordinates are logical and are turned to the physical screen by the rotation code given (the
// caller passes the display's), then clipped to the screen. alpha is 0..32 (32 opaque).
#pragma once

#include <cstdint>

#include "pixels/Display.h"

namespace mivo {

// The line x1 ≤ x < x2 (ends swapped if reversed) on logical row y. In GDI output mode the system
// turns the screen itself, so the line is not turned.
void DrawHLine(Display& display, int x1, int y, int x2, uint16_t colour, int rotation, int alpha);

// Fills x in [min(x1, x2), max) and y in [min(y1, y2), max) with the selected brush's colour; nothing
// without a selected brush. With gdiOverride in GDI output mode the rectangle is not turned.
void FillBrushRect(Display& display, int x1, int y1, int x2, int y2, int alpha, int rotation, bool gdiOverride);

// FillBrushRect with a brush of `colour` in the display's rotation; the brush selected before is
// selected again afterwards.
void FillColourRect(Display& display, uint16_t colour, int x1, int y1, int x2, int y2, int alpha);

}  // namespace mivo
