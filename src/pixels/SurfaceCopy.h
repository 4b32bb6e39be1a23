// Making one surface from another or from the screen: filled, cropped, mirrored, reflected, captured.
// Each grows the destination's buffers as needed and returns false, leaving the destination as it
// was, when the source has no pixels or memory cannot be had. Source and destination may be the same
// surface.
#pragma once

#include <cstdint>

#include "pixels/Display.h"
#include "pixels/Surface.h"

namespace mivo {

// Every pixel byte becomes fillByte (pixel fillByte × 0x0101); with coverage every coverage byte
// becomes coverageByte, else the surface has no coverage plane. w or h 0 means the screen's physical
// width or height.
bool CreateFilled(const Display& display, Surface& dst, int w, int h, uint8_t fillByte, bool withCoverage,
                  uint8_t coverageByte);

// With w, h, srcX and srcY all 0 a full copy. Otherwise dst becomes min(w, source width) ×
// min(h, source height) and receives the source from (srcX, srcY) on, as far as the source reaches;
// whatever the source does not reach is fillByte (coverage 0). Coverage is copied or dropped with the
// source's.
bool Copy(Surface& dst, const Surface& src, int w, int h, int srcX, int srcY, uint8_t fillByte);

// Left-right mirror image, pixels and coverage.
bool Mirror(Surface& dst, const Surface& src);

// The source's bottom rows upside down (row k is source row height − 1 − k), every coverage byte 20,
// ready to be drawn under the picture. rows 0 means half the source height; more rows than the source
// has are cut to its height.
bool ReflectionStrip(Surface& dst, const Surface& src, int rows);

// dst becomes the back buffer as it is in memory (physical width × height); a coverage plane it has
// is kept and grown, its contents untouched.
bool CaptureScreen(const Display& display, Surface& dst);

// dst becomes the screen as drawing sees it: logical width × height, logical (x, y) at row y, column
// x, whatever the rotation; no coverage.
bool CaptureLogicalScreen(const Display& display, Surface& dst);

}  // namespace mivo
