// A PNG file read back as 8-bit RGB, for tests that check what a written picture holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace mivo::test {

struct DecodedPng {
  int width = 0;  // 0 when the bytes are not a PNG
  int height = 0;
  std::vector<uint8_t> rgb;  // width × height × 3, rows top first

  std::vector<uint8_t> Pixel(int x, int y) const {
    const auto at = rgb.begin() + (static_cast<std::ptrdiff_t>(y) * width + x) * 3;
    return {at, at + 3};
  }
};

DecodedPng DecodePng(std::string_view file);

}  // namespace mivo::test
