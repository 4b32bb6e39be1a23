/*
 * Checks which frame-buffer pixel formats are accepted and that an unusable device is refused.
 * ClassifyFrameBufferLayout accepts only 16-bit RGB565 and RGB555 with red highest and blue at
 * offset 0. Swapped channels, other channel widths or another depth give nullopt.
 */
#include "platform/FrameBufferOutput.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace mivo::platform {
namespace {

TEST(FrameBufferOutputTest, TakesOnlyRgb565AndRgb555) {
  struct Case {
    uint32_t bits;
    ChannelBits red, green, blue;
    std::optional<FramePixelLayout> expected;
  };
  const Case cases[] = {
      {16, {11, 5}, {5, 6}, {0, 5}, FramePixelLayout::kRgb565},
      {16, {10, 5}, {5, 5}, {0, 5}, FramePixelLayout::kRgb555},
      {16, {0, 5}, {5, 6}, {11, 5}, std::nullopt},  // BGR565
      {16, {8, 4}, {4, 4}, {0, 4}, std::nullopt},   // RGB444
      {32, {16, 8}, {8, 8}, {0, 8}, std::nullopt},  // XRGB8888
      {24, {11, 5}, {5, 6}, {0, 5}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClassifyFrameBufferLayout(c.bits, c.red, c.green, c.blue), c.expected) << c.bits << " " << c.red.offset;
  }
}

TEST(FrameBufferOutputTest, SomethingThatIsNotAFrameBufferIsRefusedWithAReason) {
  test::TempDir temp;
  // A zero-filled regular file and a missing path must both fail, each with an error that contains
  // the path.
  test::WriteFile(temp / "fb0", std::string(4096, '\0'));
  for (const auto& path : {temp / "fb0", temp / "missing"}) {
    std::string error;
    EXPECT_EQ(FrameBufferOutput::Open(path, error), nullptr);
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace mivo::platform
