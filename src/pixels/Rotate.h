// Turning a picture about its centre by any angle.
#pragma once

#include <cstdint>

#include "pixels/Surface.h"

namespace mivo {

// dst becomes the bounding box of src turned clockwise (as seen on the screen) by degrees, filled
// with fillByte where the picture does not reach. With a source coverage plane the result has one
// too, 0 (transparent) outside the picture. Source and destination may be the same surface.
bool Rotate(Surface& dst, const Surface& src, int degrees, uint8_t fillByte);

}  // namespace mivo
