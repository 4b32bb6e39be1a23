/*
 * Renders text through the platform text renderer onto a 32-bit canvas, then converts the canvas
 * rows into a 16-bit display surface. RenderText only wraps its height and weight into a Font.
 * RenderTextWithFont sizes the canvas, draws the shadow and then the text, trims the height to
 * what was drawn, and copies the rows. The file also converts colours between COLORREF and display
 * pixels, picks a readable text colour, bounds the height of wrapped text and formats times.
 */
#include "ui/Text.h"

#include <algorithm>
#include <cstdlib>

#include "pixels/PixelRuns.h"
#include "platform/Format.h"

namespace mivo {
namespace {

// Time texts are at most 19 characters.
constexpr size_t kTimeTextCapacity = 20;

// A COLORREF (0x00BBGGRR) as the canvas turns its pixels (0x00RRGGBB) into the display's.
uint16_t ColourToDisplay(ColourRef colour, const PixelFormat& format) {
  // Swaps the red and blue bytes: colour 0x00112233 has red 0x33, green 0x22 and blue 0x11, so rgb
  // becomes 0x00332211.
  const uint32_t rgb = ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
  uint16_t pixel = 0;
  runs::FromCanvas(format, &pixel, &rgb, 1);
  return pixel;
}

void CopyCanvas(const platform::TextRenderer& renderer, const PixelFormat& format, Surface& surface) {
  for (int y = 0; y < surface.height(); ++y) {
    const std::span<const uint32_t> row = renderer.CanvasRow(y);
    uint16_t* out = surface.Row(y);
    runs::FromCanvas(format, out, row.data(), static_cast<size_t>(surface.width()));
  }
}

}  // namespace

ProgramFonts MakeProgramFonts(int layoutShift) {
  // Each size doubles per step of layoutShift: shift 1 gives 28, 32 and 26 pixels.
  return ProgramFonts{Font{14 << layoutShift, 500}, Font{16 << layoutShift, 600}, Font{13 << layoutShift, 400}};
}

bool RenderText(TextDrawing& drawing, Surface& surface, int height, int weight, ColourRef colour,
                std::u16string_view text, uint32_t drawFlags, int width, int boxHeight, int extraWidth,
                ColourRef background, bool shadow, int shadowOffset) {
  return RenderTextWithFont(drawing, surface, Font{height, weight}, colour, text, drawFlags, width, boxHeight,
                            extraWidth, background, shadow, shadowOffset);
}

bool RenderTextWithFont(TextDrawing& drawing, Surface& surface, const Font& font, ColourRef colour,
                        std::u16string_view text, uint32_t drawFlags, int width, int boxHeight, int extraWidth,
                        ColourRef background, bool shadow, int shadowOffset) {
  if (font.height <= 0) return false;
  platform::TextRenderer& renderer = drawing.renderer;
  const uint32_t flags = drawFlags | DT_NOPREFIX;
  int sizeW = width + extraWidth;
  int sizeH = boxHeight;
  // With width 0 the box is the single-line extent plus one pixel each way, which leaves room for
  // the one-pixel left inset at which the text is drawn.
  if (width == 0) {
    const platform::TextExtent extent = renderer.MeasureLine(font, text);
    sizeW = extent.width + 1;
    sizeH = extent.height + 1;
  }
  // A negative shadowOffset counts as 0, so the shadow never shrinks the canvas.
  const int offset = shadow ? std::max(0, shadowOffset) : 0;
  sizeW += offset;
  sizeH += offset;
  const ColourRef fill = shadow ? kShadowBackground : background;
  if (!renderer.ResetCanvas(sizeW, sizeH, fill)) return false;
  // The shadow is drawn first so that the text covers it.
  if (shadow) renderer.DrawText(font, kShadowColour, text, flags, {offset + 1, offset, sizeW, sizeH});
  const int textHeight = renderer.DrawText(font, colour, text, flags, {1, 0, sizeW, sizeH});
  // Text taller than its box is cut at the box, as it was drawn.
  const int rows = std::min(textHeight + offset, sizeH);
  // When nothing was drawn, rows is 0 or less; the surface is then not touched and false is
  // returned.
  if (rows <= 0 || !surface.Reshape(sizeW, rows, false)) return false;
  CopyCanvas(renderer, drawing.format, surface);
  // A glyph reaching back over the first column must not take the key colour's place.
  surface.Row(0)[0] = ColourToDisplay(fill, drawing.format);
  return true;
}

ColourRef ColourOfPixel(const PixelFormat& format, uint16_t pixel) {
  const uint32_t red = format.Red(pixel) << 3;
  // A six-bit green is widened by 2 bits and a five-bit channel by 3. Full green 63 becomes 252
  // and full red 31 becomes 248; the low bits stay zero.
  const uint32_t green = format.greenMask == 0x07E0 ? format.Green(pixel) << 2 : format.Green(pixel) << 3;
  const uint32_t blue = format.Blue(pixel) << 3;
  return red | (green << 8) | (blue << 16);
}

namespace {
// Luminance 0..255 of a COLORREF.
int Luminance(ColourRef colour) {
  // Weights of 0.299, 0.587 and 0.114 for red, green and blue, in integer per-mille; white gives
  // (1000 × 255) / 1000 = 255.
  return static_cast<int>((299 * (colour & 0xFF) + 587 * ((colour >> 8) & 0xFF) + 114 * ((colour >> 16) & 0xFF)) / 1000);
}
constexpr int kReadableDifference = 96;
constexpr ColourRef kDarkText = 0x000A0A0A;
constexpr ColourRef kLightText = 0x00FFFFFF;
}  // namespace

ColourRef ReadableOn(ColourRef wanted, ColourRef background) {
  const int ground = Luminance(background);
  // Example: wanted 0x00808080 (luminance 128) on black differs by 128 and is kept. On 0x00404040
  // (luminance 64) it differs by only 64, so white is chosen because 64 < 128.
  if (std::abs(Luminance(wanted) - ground) >= kReadableDifference) return wanted;
  return ground < 128 ? kLightText : kDarkText;
}

int WrappedTextBound(TextDrawing& drawing, const Font& font, std::u16string_view text, int width) {
  const platform::TextExtent line = drawing.renderer.MeasureLine(font, text);
  // A line is at least the font's cell height, plus one pixel, as in a rendered surface.
  const int lineHeight = std::max(line.height, font.height) + 1;
  const int64_t breaks = std::count(text.begin(), text.end(), u'\n');
  // A word carried to the next line leaves at most a word's room empty: twice the lines is ample.
  const int64_t lines = 2 * (int64_t{line.width} / std::max(width, 1) + 1) + breaks;
  // Computed in 64 bits and capped at 16384 pixels, so a very long text cannot overflow the int.
  return static_cast<int>(std::min<int64_t>(lines * lineHeight, int64_t{1} << 14));
}

std::u16string FormatTime(int seconds) {
  // Zero gives an empty string, not "0:00".
  if (seconds == 0) return {};
  // The magnitude of INT_MIN does not fit an int; its minutes do.
  const int64_t magnitude = std::llabs(static_cast<int64_t>(seconds));
  const int minutes = static_cast<int>(magnitude / 60);
  const int rest = static_cast<int>(magnitude % 60);
  // Example: -75 has magnitude 75, which is 1 minute and 15 seconds, so the result is "-1:15".
  return platform::FormatString(kTimeTextCapacity, seconds < 0 ? u"-%d:%02d" : u"%d:%02d", minutes, rest);
}

}  // namespace mivo
