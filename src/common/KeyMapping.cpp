#include "common/KeyMapping.h"

namespace mivo {

namespace {

std::optional<int> QuarterTurnsOf(uint8_t code) {
  switch (code) {
    case 0:
      return 0;
    case 1:
      return 1;
    case 2:
      return 2;
    case 4:
      return 3;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<int> RotationQuarterTurns(uint8_t displayRotation, uint8_t layoutRotation) {
  std::optional<int> display = QuarterTurnsOf(displayRotation);
  std::optional<int> layout = QuarterTurnsOf(layoutRotation);
  if (!display || !layout) return std::nullopt;
  return (*layout - *display + 4) % 4;
}

uint32_t MapArrowKey(uint32_t key, uint8_t displayRotation, uint8_t layoutRotation) {
  if (key < kKeyLeft || key > kKeyDown) return key;
  std::optional<int> turns = RotationQuarterTurns(displayRotation, layoutRotation);
  if (!turns) return key;
  // Left, Up, Right, Down is the clockwise order, so a quarter turn is one step along it.
  return kKeyLeft + (key - kKeyLeft + static_cast<uint32_t>(*turns)) % 4;
}

}  // namespace mivo
