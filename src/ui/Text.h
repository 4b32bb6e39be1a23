// Text rendered once into a surface and then blitted with the colour key: the program's fonts, the
// two rendering calls and the minutes-and-seconds time text.
//
// A rendered text starts one pixel in, so its top-left pixel is always the background colour and a
// BLIT_KEY draw shows the text without its background. Glyph edges are antialiased onto that
// background, so it should be the colour the text will stand on. With a shadow the background is the
// grey kShadowBackground instead, and the shadow is drawn in kShadowColour, shadowOffset pixels down
// and to the right.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/TextRenderer.h"
#include "pixels/PixelFormat.h"
#include "pixels/Surface.h"

namespace mivo {

using platform::ColourRef;
using platform::DT_CENTER;
using platform::DT_NOPREFIX;
using platform::DT_SINGLELINE;
using platform::DT_WORD_ELLIPSIS;
using platform::DT_WORDBREAK;

// A Tahoma font: cell height in pixels and weight (400 regular, 700 bold).
using Font = platform::FontRequest;

// The three shared fonts, made once at start-up for the layout shift s.
struct ProgramFonts {
  Font listFont;     // 14 << s, weight 500: list row numbers, titles and times
  Font headingFont;  // 16 << s, weight 600: the lists' second font and larger labels
  Font smallFont;    // 13 << s, weight 400: counter, times, clock and status texts
};
ProgramFonts MakeProgramFonts(int layoutShift);

inline constexpr ColourRef kShadowBackground = 0x005A5A5A;
inline constexpr ColourRef kShadowColour = 0x000A0A0A;

// Where text is drawn: the renderer of the calling thread and the display's pixel format.
struct TextDrawing {
  platform::TextRenderer& renderer;
  PixelFormat format;
};

// Renders text with a temporary Tahoma font of this height and weight; see RenderTextWithFont.
bool RenderText(TextDrawing& drawing, Surface& surface, int height, int weight, ColourRef colour,
                std::u16string_view text, uint32_t drawFlags, int width, int boxHeight, int extraWidth,
                ColourRef background, bool shadow, int shadowOffset);

// The surface becomes the text drawn in colour with the DrawText flags (DT_NOPREFIX is implied).
// width 0 sizes it to the text on one line; otherwise the text is laid out in a box of
// (width + extraWidth) × boxHeight, and the surface is as tall as the laid-out text, but no taller
// than the box. With a shadow both sides grow by shadowOffset. No coverage plane. False when the
// surface or the canvas cannot be had.
bool RenderTextWithFont(TextDrawing& drawing, Surface& surface, const Font& font, ColourRef colour,
                        std::u16string_view text, uint32_t drawFlags, int width, int boxHeight, int extraWidth,
                        ColourRef background, bool shadow, int shadowOffset);

// The colour of a display pixel as a COLORREF (each channel widened by zero bits), for rendering
// text on a background of that pixel.
ColourRef ColourOfPixel(const PixelFormat& format, uint16_t pixel);

// `wanted` when it stands out on `background`; otherwise white or near-black, whichever stands out
// more (a skin's dark button must not get dark text).
ColourRef ReadableOn(ColourRef wanted, ColourRef background);

// A box height that holds `text` laid out with DT_WORDBREAK in lines `width` wide: room for every
// line the text can break into, measured on one line.
int WrappedTextBound(TextDrawing& drawing, const Font& font, std::u16string_view text, int width);

// "m:ss" for a positive number of seconds, "-m:ss" for a negative one, "" for 0.
std::u16string FormatTime(int seconds);

}  // namespace mivo
