// Drawing one surface onto the back buffer or onto another surface, clipped on every side.
//
// The mode decides how each source pixel meets the destination:
//   BLIT_BLEND     blended with alpha (0..32, 32 opaque);
//   BLIT_KEY       pixels equal to the source's top-left pixel are transparent, the rest blended;
//   BLIT_COVERKEY  the coverage plane weights each pixel and key pixels are transparent;
//   SRCCOPY        copied as they are.
// A source with a coverage plane is always weighted by it. Any other mode value draws nothing.
// Alphas outside 0..32 are taken as the nearest end of that range.
#pragma once

#include <cstdint>

#include "pixels/Display.h"
#include "pixels/Surface.h"

namespace mivo {

inline constexpr uint32_t BLIT_BLEND = 1001;
inline constexpr uint32_t BLIT_KEY = 1002;
inline constexpr uint32_t BLIT_COVERKEY = 1003;
inline constexpr uint32_t SRCCOPY = 0x00CC0020;

// Draws the source rectangle (srcX, srcY, w, h) with its top-left at logical (x, y); w or h 0 means
// the source's width or height. The part outside the source or the screen is cut off (a negative x
// or y skips the columns or rows that fall off). False only when the source has no pixels.
bool Blit(Display& display, const Surface& src, int x, int y, int w, int h, int srcX, int srcY, uint32_t mode,
          int alpha);

// Draws a one-pixel-wide strip stretched sideways: logical row y + j repeats the strip's pixel j over
// w columns. h 0 means the strip's height; a negative y skips that many strip rows. With a coverage
// plane one weight serves the whole draw: the coverage of the first visible strip pixel times alpha.
bool StretchColumn(Display& display, const Surface& src, int x, int y, int w, int h, uint32_t mode, int alpha);

// Blit with a surface as destination (no rotation), blending in the display's pixel format. A
// destination with a coverage plane receives the weight each drawn pixel was given.
bool BlitToSurface(PixelFormat format, Surface& dst, const Surface& src, int x, int y, int w, int h, int srcX, int srcY,
                   uint32_t mode, int alpha);

}  // namespace mivo
