// The platform's text drawing: fonts by face, pixel height and weight, measured and drawn into a
// memory canvas the way the handheld's DrawText draws into a memory bitmap, on Pango and Cairo.
//
// The face is "Tahoma". Wine's Tahoma (fonts-wine) lies outside fontconfig's folders, so it is
// registered with a fontconfig configuration of our own when present; fontconfig's fallback supplies
// the scripts Tahoma lacks. One font map serves the renderer's whole life and its layout is reused.
//
// Sizes are the handheld's: a font of height h has a cell (ascent + descent) of h pixels and lines
// follow each other every h pixels, whatever the fallback fonts of a line would ask for. Glyphs are
// antialiased in grey onto whatever the canvas holds.
//
// A renderer is used by one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace mivo::platform {

// DrawText flags the program uses.
inline constexpr uint32_t DT_CENTER = 0x1;
inline constexpr uint32_t DT_WORDBREAK = 0x10;
inline constexpr uint32_t DT_SINGLELINE = 0x20;
inline constexpr uint32_t DT_NOPREFIX = 0x800;
inline constexpr uint32_t DT_WORD_ELLIPSIS = 0x40000;

// Colours are COLORREF values, 0x00BBGGRR.
using ColourRef = uint32_t;

struct FontRequest {
  int height = 0;  // cell height in pixels
  int weight = 400;
  friend bool operator==(const FontRequest&, const FontRequest&) = default;
};

struct TextRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct TextExtent {
  int width = 0;
  int height = 0;
};

// Canvases larger than this many pixels are refused.
inline constexpr int64_t kMaxCanvasPixels = int64_t{1} << 24;

class TextRenderer {
 public:
  TextRenderer();
  ~TextRenderer();
  TextRenderer(TextRenderer&&) noexcept;
  TextRenderer& operator=(TextRenderer&&) noexcept;
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // True when Wine's Tahoma was found and registered; otherwise fontconfig's nearest face is used.
  bool HasTahoma() const;

  // The text set on one line: its advance width and one line's height.
  TextExtent MeasureLine(const FontRequest& font, std::u16string_view text);

  // The canvas becomes width × height pixels of one colour, reusing its memory. False (canvas
  // empty) for an empty or too large size.
  bool ResetCanvas(int width, int height, ColourRef fill);

  // Draws the text in colour inside rect, clipped to it, laid out by the DrawText flags: lines break
  // at line breaks (not with DT_SINGLELINE) and, with DT_WORDBREAK, between words that would pass the
  // right edge (a word wider than the line stays whole and is cut at the edge); DT_CENTER centres each
  // line; DT_WORD_ELLIPSIS ends a line that does not fit with an ellipsis. Returns the height of the
  // laid-out text (lines × line height), which may exceed the rectangle; 0 for an empty font height.
  int DrawText(const FontRequest& font, ColourRef colour, std::u16string_view text, uint32_t flags, TextRect rect);

  int canvasWidth() const;
  int canvasHeight() const;
  // One canvas row, 0x00RRGGBB per pixel.
  std::span<const uint32_t> CanvasRow(int y) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace mivo::platform
