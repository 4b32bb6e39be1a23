/*
 * Tests RenderText, which draws a string with the shared renderer into a surface in the display's
 * pixel format, along with FormatTime and MakeProgramFonts. Results are read through InkOf, which
 * takes the top-left pixel as the background key and bounds every pixel that differs from it.
 * RenderText keeps that pixel as background by starting the text one pixel in. The cases cover
 * measured and boxed sizes, line breaking by DT_ flags, centring, ellipsis, shadow, cell height,
 * weight and refused sizes.
 */
#include "ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace mivo {
namespace {

platform::TextRenderer& SharedRenderer() {
  static platform::TextRenderer renderer;
  return renderer;
}

// ColourRef holds red in the low byte: kNavy is red 0x10, green 0x20, blue 0x40, as the key-pixel
// checks expect.
constexpr ColourRef kWhite = 0x00FFFFFF;
constexpr ColourRef kNavy = 0x00402010;

// Where a surface differs from its own top-left (key) pixel.
struct Ink {
  // The extremes start out of range, so the first ink pixel sets all four bounds.
  int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
  int pixels = 0;
  bool any() const { return pixels > 0; }
};

Ink InkOf(const Surface& surface) {
  Ink ink;
  const uint16_t key = surface.pixels()[0];
  for (int y = 0; y < surface.height(); ++y) {
    for (int x = 0; x < surface.width(); ++x) {
      if (surface.Row(y)[x] == key) continue;
      ++ink.pixels;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
    }
  }
  return ink;
}

class RenderTextTest : public ::testing::Test {
 protected:
  // White text on navy with no shadow. Width 0 and box height 0 let the measured text decide the
  // surface size. A failed render is recorded, but the surface is still returned.
  Surface Render(std::u16string_view text, uint32_t flags, int width, int boxHeight, int height = 28,
                 int weight = 400, PixelFormat format = kRgb565) {
    TextDrawing drawing{SharedRenderer(), format};
    Surface surface;
    EXPECT_TRUE(RenderText(drawing, surface, height, weight, kWhite, text, flags, width, boxHeight, 0, kNavy, false, 0));
    return surface;
  }
};

// Zero seconds gives an empty text, not "0:00". INT_MIN gives 2147483648 / 60 = 35791394 minutes
// and 8 seconds, so the magnitude is taken without overflowing.
TEST_F(RenderTextTest, FormatTimeShowsMinutesAndSeconds) {
  const struct {
    int seconds;
    std::u16string_view text;
  } cases[] = {
      {0, u""}, {-75, u"-1:15"}, {3600, u"60:00"}, {59, u"0:59"}, {61, u"1:01"}, {-5, u"-0:05"},
      {INT_MIN, u"-35791394:08"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatTime(c.seconds), c.text) << c.seconds;
  EXPECT_LE(FormatTime(INT_MAX).size(), 19u);
}

// Even an empty string gets one column, one 28-pixel line high, filled with the navy background.
TEST_F(RenderTextTest, EmptyTextOfWidthZeroIsOneColumnOfBackground) {
  const Surface surface = Render(u"", 0, 0, 0);
  EXPECT_EQ(surface.width(), 1);
  EXPECT_EQ(surface.height(), 28);
  EXPECT_FALSE(surface.HasCoverage());
  EXPECT_FALSE(InkOf(surface).any());
  EXPECT_EQ(surface.pixels()[0], kRgb565.MakeColour(0x10, 0x20, 0x40));
}

// Worked case: white passes through 5-bit green, 0x1F << 6 = 0x07C0, so RGB565 gets 0xF800 |
// 0x07C0 | 0x1F = 0xFFDF.
TEST_F(RenderTextTest, BackgroundBecomesTheDisplaysPixelThroughRgb555) {
  // The bitmap the text is drawn into is RGB555; an RGB565 display gets green's low bit 0.
  const struct {
    ColourRef background;
    uint16_t rgb565, rgb555;
  } cases[] = {
      {0x00FFFFFF, 0xFFDF, 0x7FFF},
      {0x000000FF, 0xF800, 0x7C00},
      {0x0000FF00, 0x07C0, 0x03E0},
      {0x00FF0000, 0x001F, 0x001F},
  };
  for (const auto& c : cases) {
    for (const PixelFormat& format : {kRgb565, kRgb555}) {
      TextDrawing drawing{SharedRenderer(), format};
      Surface surface;
      ASSERT_TRUE(RenderText(drawing, surface, 28, 400, 0x00000000, u"Ab", 0, 0, 0, 0, c.background, false, 0));
      EXPECT_EQ(surface.pixels()[0], format == kRgb565 ? c.rgb565 : c.rgb555) << std::hex << c.background;
      EXPECT_TRUE(InkOf(surface).any());
    }
  }
}

// "W" and "j" overhang their cells, which tests that no ink reaches column 0.
TEST_F(RenderTextTest, TextStartsOnePixelInSoTheKeyPixelStaysBackground) {
  // Letters with a left overhang must not reach the key pixel either.
  for (std::u16string_view text : {u"Wj", u"jjj", u"Hello"}) {
    const Surface surface = Render(text, DT_SINGLELINE, 0, 0);
    EXPECT_EQ(surface.pixels()[0], kRgb565.MakeColour(0x10, 0x20, 0x40));
    const Ink ink = InkOf(surface);
    ASSERT_TRUE(ink.any());
    EXPECT_GE(ink.left, 0);
    EXPECT_LT(ink.right, surface.width());
  }
}

TEST_F(RenderTextTest, MeasuredTextIsOneLineHigh) {
  const Surface surface = Render(u"Hello world", 0, 0, 0);
  EXPECT_EQ(surface.height(), 28);
  const platform::TextExtent extent = SharedRenderer().MeasureLine({28, 400}, u"Hello world");
  // The extra column is the one-pixel start that keeps the key pixel clear.
  EXPECT_EQ(surface.width(), extent.width + 1);
  const Ink ink = InkOf(surface);
  EXPECT_LE(ink.left, 3);  // the text starts at the left, one pixel in
  EXPECT_GE(ink.right, surface.width() - 4);
}

// Every case uses width 80 and a box of 200. Heights are counted in 28-pixel lines, and the width
// stays the given 80.
TEST_F(RenderTextTest, LineBreakingFollowsTheFlags) {
  const std::u16string_view words = u"one two three four five six";
  const struct {
    const char* name;
    std::u16string_view text;
    uint32_t flags;
    int lines;
  } cases[] = {
      {"single line ignores breaks", u"top\r\nbottom", DT_SINGLELINE, 1},
      {"explicit break", u"top\r\nbottom", 0, 2},
      {"no word break keeps one line", words, 0, 1},
      {"single line with word break", words, DT_SINGLELINE | DT_WORDBREAK, 1},
      {"ellipsis keeps one line", words, DT_WORD_ELLIPSIS, 1},
      {"a word wider than the line stays whole", u"Supercalifragilistic", DT_WORDBREAK, 1},
  };
  for (const auto& c : cases) {
    const Surface surface = Render(c.text, c.flags, 80, 200);
    EXPECT_EQ(surface.height(), c.lines * 28) << c.name;
    EXPECT_EQ(surface.width(), 80) << c.name;
  }
  // Word breaking spreads six words over at least three lines of 80 pixels, and no ink passes the
  // right edge.
  const Surface wrapped = Render(words, DT_WORDBREAK, 80, 200);
  EXPECT_GE(wrapped.height(), 3 * 28);
  EXPECT_EQ(wrapped.height() % 28, 0);
  EXPECT_LT(InkOf(wrapped).right, 80);
}

// Word-broken text would need more lines than the 56-pixel box holds, so the surface is cut to the
// box: two lines.
TEST_F(RenderTextTest, TextTallerThanItsBoxIsCutAtTheBox) {
  const Surface surface = Render(u"one two three four five six seven", DT_WORDBREAK, 60, 56);
  EXPECT_EQ(surface.height(), 56);
  EXPECT_EQ(surface.width(), 60);
}

TEST_F(RenderTextTest, CentredLinesHaveEqualMargins) {
  const Surface centred = Render(u"Hi there", DT_WORDBREAK | DT_CENTER, 300, 28);
  const Ink ink = InkOf(centred);
  ASSERT_TRUE(ink.any());
  // One is subtracted from the left margin to remove the one-pixel start. The two margins may
  // differ by up to 3 pixels.
  EXPECT_NEAR(ink.left - 1, centred.width() - 1 - ink.right, 3);

  const Ink left = InkOf(Render(u"Hi there", DT_WORDBREAK, 300, 28));
  EXPECT_LE(left.left, 3);
}

// The ellipsis changes pixels but not the surface size. Text that fits comes out identical with or
// without the flag.
TEST_F(RenderTextTest, EllipsisEndsALineThatDoesNotFit) {
  const std::u16string_view text = u"A very long title that does not fit";
  const Surface cut = Render(text, 0, 120, 28);
  const Surface ellipsis = Render(text, DT_WORD_ELLIPSIS, 120, 28);
  ASSERT_EQ(cut.pixelCount(), ellipsis.pixelCount());
  EXPECT_FALSE(std::equal(cut.pixels().begin(), cut.pixels().end(), ellipsis.pixels().begin()));
  // A text that fits is not touched.
  const Surface fits = Render(u"Short", 0, 120, 28);
  const Surface fitsEllipsis = Render(u"Short", DT_WORD_ELLIPSIS, 120, 28);
  EXPECT_TRUE(std::equal(fits.pixels().begin(), fits.pixels().end(), fitsEllipsis.pixels().begin()));
}

// A shadow of 2 adds 2 pixels each way. The key pixel becomes grey 0x5A, and the shadow is 0x0A
// grey. White text arrives as 0xFFDF through the RGB555 drawing bitmap.
TEST_F(RenderTextTest, ShadowGrowsTheSurfaceAndIsKeyedOnGrey) {
  TextDrawing drawing{SharedRenderer(), kRgb565};
  Surface plain, shadowed;
  ASSERT_TRUE(RenderText(drawing, plain, 28, 400, kWhite, u"Shadow", 0, 0, 0, 0, kNavy, false, 0));
  ASSERT_TRUE(RenderText(drawing, shadowed, 28, 400, kWhite, u"Shadow", 0, 0, 0, 0, kNavy, true, 2));
  EXPECT_EQ(shadowed.width(), plain.width() + 2);
  EXPECT_EQ(shadowed.height(), plain.height() + 2);
  EXPECT_EQ(shadowed.pixels()[0], kRgb565.MakeColour(0x5A, 0x5A, 0x5A));
  const uint16_t shadowPixel = kRgb565.MakeColour(0x0A, 0x0A, 0x0A);
  EXPECT_TRUE(std::count(shadowed.pixels().begin(), shadowed.pixels().end(), shadowPixel) > 0);
  EXPECT_TRUE(std::count(shadowed.pixels().begin(), shadowed.pixels().end(), 0xFFDF) > 0);
}

TEST_F(RenderTextTest, FontHeightIsTheCellAsOnTheHandheld) {
  // These cell ratios belong to Tahoma only, so the test is skipped where that font is missing.
  if (!SharedRenderer().HasTahoma()) GTEST_SKIP() << "Wine's Tahoma is not installed";
  // Tahoma's capitals are 1466 units of a 2472-unit cell: 16.6 pixels in a 28-pixel font (a font
  // sized by its em instead would give 20).
  const Ink capital = InkOf(Render(u"H", 0, 0, 0));
  EXPECT_NEAR(capital.bottom - capital.top + 1, 16.6, 1.0);
  // Its baseline sits at the ascent, 2049 / 2472 of the cell.
  EXPECT_NEAR(capital.bottom + 1, 28.0 * 2049 / 2472, 1.0);
}

// Weight 700 must cover more pixels than weight 400 for the same word.
TEST_F(RenderTextTest, HeavierWeightsDrawHeavierText) {
  const Ink regular = InkOf(Render(u"Albums", 0, 0, 0, 28, 400));
  const Ink bold = InkOf(Render(u"Albums", 0, 0, 0, 28, 700));
  EXPECT_GT(bold.pixels, regular.pixels);
}

// Shift 1 doubles the heights of shift 0 (14 to 28, 13 to 26) and keeps the weights.
TEST_F(RenderTextTest, ProgramFontsScaleWithTheLayoutShift) {
  const ProgramFonts low = MakeProgramFonts(0);
  const ProgramFonts high = MakeProgramFonts(1);
  EXPECT_EQ(low.listFont, (Font{14, 500}));
  EXPECT_EQ(low.headingFont, (Font{16, 600}));
  EXPECT_EQ(low.smallFont, (Font{13, 400}));
  EXPECT_EQ(high.listFont, (Font{28, 500}));
  EXPECT_EQ(high.smallFont, (Font{26, 400}));
}

// A negative width, a 100000-pixel box and a zero font height are each refused, and the surface
// keeps width 0.
TEST_F(RenderTextTest, ImpossibleSizesFailWithoutDrawing) {
  TextDrawing drawing{SharedRenderer(), kRgb565};
  Surface surface;
  EXPECT_FALSE(RenderText(drawing, surface, 28, 400, kWhite, u"x", 0, -5, 28, 0, kNavy, false, 0));
  EXPECT_FALSE(RenderText(drawing, surface, 28, 400, kWhite, u"x", 0, 100000, 100000, 0, kNavy, false, 0));
  EXPECT_FALSE(RenderText(drawing, surface, 0, 400, kWhite, u"x", 0, 0, 0, 0, kNavy, false, 0));
  EXPECT_EQ(surface.width(), 0);
}

}  // namespace
}  // namespace mivo
