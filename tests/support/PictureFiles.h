// PNG and JPEG files made in memory from RGBA pixels, so that picture tests show their input
// pixel by pixel instead of depending on binary fixtures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mivo::test {

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 255;
};

// width × height pixels, rows top first.
struct PixelGrid {
  int width = 0;
  int height = 0;
  std::vector<Rgba> pixels;

  PixelGrid(int w, int h, Rgba fill = {}) : width(w), height(h), pixels(static_cast<size_t>(w * h), fill) {}
  Rgba& at(int x, int y) { return pixels[static_cast<size_t>(y * width + x)]; }
};

enum class PngKind { kRgb, kRgba };

// A PNG of the grid: colour type truecolour, with or without its alpha channel.
std::string EncodePng(const PixelGrid& grid, PngKind kind);
// A baseline JPEG (4:4:4, quality 95) of the grid's colours; progressive when asked.
std::string EncodeJpeg(const PixelGrid& grid, bool progressive = false);
// A CMYK JPEG whose every pixel holds these four stored (Adobe, inverted) values.
std::string EncodeCmykJpeg(int width, int height, Rgba cmyk);

}  // namespace mivo::test
