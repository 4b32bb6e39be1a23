// Arrow keys follow the screen: when the layout is turned against the display, the key the user
// presses is turned with it, so "up" on the held device is "up" in the picture.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/KeyCodes.h"

namespace mivo {

// Quarter turns from the display rotation to the layout rotation (codes 0, 1, 2 and 4 stand for 0
// to 3 quarter turns); none when either code is another value.
std::optional<int> RotationQuarterTurns(uint8_t displayRotation, uint8_t layoutRotation);

// The arrow key `key` turned from the display rotation to the layout rotation; other keys, and
// unknown rotation codes, leave it as it is.
uint32_t MapArrowKey(uint32_t key, uint8_t displayRotation, uint8_t layoutRotation);

}  // namespace mivo
