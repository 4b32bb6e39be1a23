// Resizing pictures with 8.8 fixed-point sampling steps, and fitting a size into a box.
#pragma once

#include "pixels/PixelFormat.h"
#include "pixels/Surface.h"

namespace mivo {

// Scales w × h to fill maxW × maxH without changing its aspect ratio, rounding to the nearest pixel;
// a side within one pixel of the box snaps to it. A size without area becomes 0 × 0.
void FitInside(int maxW, int maxH, int& w, int& h);

// dst becomes src scaled to w × h (0 keeps that source dimension; with fit the size is first
// reduced by FitInside so the picture keeps its shape). Nearest sampling carries the coverage along;
// smooth sampling interpolates the four neighbouring pixels per channel and gives no coverage.
// Source and destination may be the same surface.
bool Scale(PixelFormat format, Surface& dst, const Surface& src, int w, int h, bool smooth, bool fit);

// dst becomes src as it is when it fits inside maxW × maxH, else src shrunk (nearest sampling, its
// coverage kept) to fit inside it with its shape. False when src has no pixels, the box has no area
// or memory cannot be had.
bool ShrinkInside(PixelFormat format, Surface& dst, const Surface& src, int maxW, int maxH);

}  // namespace mivo
