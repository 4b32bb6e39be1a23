// Dimming the whole back buffer: darkening, showing a saved screen dimmed, and the fades that present
// every step. Levels are 0..32 (32 unchanged, 0 black); other values count as the nearest of these.
#pragma once

#include "pixels/Display.h"
#include "pixels/Surface.h"

namespace mivo {

void Darken(Display& display, int level);

// Copies a full-screen surface (a CaptureScreen) into the back buffer scaled by level/32; a smaller
// surface fills only the start of the back buffer. False when the surface has no pixels.
bool ShowDimmed(Display& display, const Surface& src, int level);

// Darkens the screen step by step from 31/32 (each step darkening the already darkened frame) while
// the level stays above 5, presenting every frame, then presents a black screen. step 0 means 1.
void FadeOut(Display& display, int step);

// Brings the current back buffer up from 5/32 in steps, presenting every frame, and ends on the
// frame at full brightness. step 0 means 1. False, and nothing happens, without memory for the copy.
bool FadeIn(Display& display, int step);

}  // namespace mivo
