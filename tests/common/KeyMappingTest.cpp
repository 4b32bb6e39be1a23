// Arrow keys turned from the display rotation to the layout rotation.
#include <gtest/gtest.h>

#include "common/KeyMapping.h"

namespace mivo {
namespace {

struct Turn {
  uint8_t display;
  uint8_t layout;
  // What Left, Up, Right and Down become.
  std::array<uint32_t, 4> keys;
};

class ArrowKeys : public testing::TestWithParam<Turn> {};

TEST_P(ArrowKeys, TurnWithTheLayout) {
  const Turn& turn = GetParam();
  const std::array<uint32_t, 4> pressed = {kKeyLeft, kKeyUp, kKeyRight, kKeyDown};
  for (size_t i = 0; i < pressed.size(); ++i)
    EXPECT_EQ(MapArrowKey(pressed[i], turn.display, turn.layout), turn.keys[i]) << "key " << i;
  EXPECT_EQ(MapArrowKey(0x0D, turn.display, turn.layout), 0x0Du) << "other keys stay";
}

INSTANTIATE_TEST_SUITE_P(
    Rotations, ArrowKeys,
    testing::Values(Turn{0, 0, {kKeyLeft, kKeyUp, kKeyRight, kKeyDown}},
                    Turn{0, 1, {kKeyUp, kKeyRight, kKeyDown, kKeyLeft}},
                    Turn{0, 2, {kKeyRight, kKeyDown, kKeyLeft, kKeyUp}},
                    Turn{0, 4, {kKeyDown, kKeyLeft, kKeyUp, kKeyRight}},
                    // The turn is counted from the display's rotation, across the wrap.
                    Turn{4, 1, {kKeyRight, kKeyDown, kKeyLeft, kKeyUp}},
                    Turn{1, 0, {kKeyDown, kKeyLeft, kKeyUp, kKeyRight}},
                    Turn{2, 2, {kKeyLeft, kKeyUp, kKeyRight, kKeyDown}},
                    // Codes the display does not use leave the keys alone.
                    Turn{3, 0, {kKeyLeft, kKeyUp, kKeyRight, kKeyDown}},
                    Turn{0, 255, {kKeyLeft, kKeyUp, kKeyRight, kKeyDown}}));

}  // namespace
}  // namespace mivo
