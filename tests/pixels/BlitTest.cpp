/*
 * Checks the 16-bit blitters against small hand-worked pictures and against simple reference
 * results. Blit copies a rectangle of a Surface onto a Display's back buffer under a mode and an
 * alpha counted in 32nds, StretchColumn repeats each pixel of a one-pixel-wide strip across a
 * screen row, and BlitToSurface draws between surfaces and may rewrite the destination's coverage.
 * Per-pixel rules come first, then clipping, then rotated displays, which must end with the same
 * logical pixels as an unturned display of the logical size given the same calls.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "pixels/Blit.h"
#include "pixels/SurfaceFixtures.h"

namespace mivo {
namespace {

using test::MakeDisplay;
using test::MakeSurface;
using test::ScreenOf;

constexpr uint16_t kKey = 0x1111;  // every source's top-left pixel
constexpr uint16_t kPixel = 0x2A69;
// Every display or destination is filled with this before drawing, so an untouched pixel compares
// equal to it.
constexpr uint16_t kBackground = 0x4618;
// A mode value outside the four used here; every case with it expects nothing drawn.
constexpr uint32_t kUnlistedMode = 7;

struct RuleCase {
  std::string name;
  std::vector<uint8_t> coverage;  // of the two source pixels; empty for none
  uint32_t mode;
  int alpha;
  // Expected results as weights of the source over the background: -1 means untouched.
  int keyWeight;
  int pixelWeight;
};

// A negative weight keeps the background; any other blends the source over it by that many 32nds.
uint16_t Expected(const PixelFormat& format, uint16_t source, int weight) {
  return weight < 0 ? kBackground : format.Blend(source, kBackground, static_cast<uint32_t>(weight));
}

// A keying mode leaves the key pixel untouched. With coverage the weight is coverage × alpha / 32
// rounded down, e.g. 20 × 16 / 32 = 10, while 31 × 1 / 32 = 0 draws nothing. Coverage turns off
// the key in BLIT_BLEND and BLIT_KEY, and makes SRCCOPY weigh by alpha (8 × 16 / 32 = 4), although
// SRCCOPY without coverage ignores alpha. Alpha above 32 acts as 32, and a negative alpha draws
// nothing.
TEST(BlitTest, PerPixelRulesOfEachModeAndCoverage) {
  const RuleCase cases[] = {
      {"copy ignores alpha", {}, SRCCOPY, 5, 32, 32},
      {"blend", {}, BLIT_BLEND, 16, 16, 16},
      {"blend at 32 copies", {}, BLIT_BLEND, 32, 32, 32},
      {"blend at 0", {}, BLIT_BLEND, 0, -1, -1},
      {"key copies the rest", {}, BLIT_KEY, 32, -1, 32},
      {"key blends the rest", {}, BLIT_KEY, 16, -1, 16},
      {"coverkey without coverage keys", {}, BLIT_COVERKEY, 32, -1, 32},
      {"coverkey weighs by coverage times alpha", {32, 20}, BLIT_COVERKEY, 16, -1, 10},
      {"coverkey product of 31 draws nothing", {31, 31}, BLIT_COVERKEY, 1, -1, -1},
      {"coverkey full coverage copies", {32, 32}, BLIT_COVERKEY, 32, -1, 32},
      {"coverage in blend mode has no key", {32, 16}, BLIT_BLEND, 32, 32, 16},
      {"coverage in copy mode weighs", {8, 32}, SRCCOPY, 16, 4, 16},
      {"coverage in key mode has no key", {32, 32}, BLIT_KEY, 32, 32, 32},
      {"unlisted mode", {}, kUnlistedMode, 32, -1, -1},
      {"unlisted mode with coverage", {32, 32}, kUnlistedMode, 32, -1, -1},
      {"alpha above 32 is opaque", {}, BLIT_BLEND, 40, 32, 32},
      {"negative alpha draws nothing", {}, BLIT_BLEND, -3, -1, -1},
      {"negative alpha with coverage", {32, 32}, BLIT_COVERKEY, -3, -1, -1},
  };
  // Each case runs once per pixel format, with the expected pixels blended in that same format.
  for (const PixelFormat& format : {kRgb565, kRgb555}) {
    for (const RuleCase& c : cases) {
      Display display = MakeDisplay(2, 1, format);
      std::fill(display.backBuffer().begin(), display.backBuffer().end(), kBackground);
      const Surface src = MakeSurface(2, 1, {kKey, kPixel}, c.coverage);
      // Zero width and height mean the whole source; the call returns true here even when the mode
      // draws nothing.
      EXPECT_TRUE(Blit(display, src, 0, 0, 0, 0, 0, 0, c.mode, c.alpha));
      EXPECT_EQ(ScreenOf(display),
                (std::vector<uint16_t>{Expected(format, kKey, c.keyWeight), Expected(format, kPixel, c.pixelWeight)}))
          << c.name << (format == kRgb555 ? " (555)" : " (565)");
    }
  }
}

TEST(BlitTest, BlackKeyLeavesEveryBlackPixelUndrawn) {
  // The top-left pixel is black, so black is the key: all three black pixels stay background and
  // the coloured ones are copied.
  const Surface src = MakeSurface(3, 2, {0x0000, 0xF800, 0x0000, 0x07E0, 0x0000, 0x001F});
  Display display = MakeDisplay(3, 2);
  std::fill(display.backBuffer().begin(), display.backBuffer().end(), kBackground);
  ASSERT_TRUE(Blit(display, src, 0, 0, 0, 0, 0, 0, BLIT_KEY, 32));
  EXPECT_EQ(ScreenOf(display), (std::vector<uint16_t>{kBackground, 0xF800, kBackground, 0x07E0, kBackground, 0x001F}));
}

struct ClipCase {
  // A screen position, a size where 0 means the source's full extent, and a starting point in the
  // source.
  int x, y, w, h, srcX, srcY;
};

// What a blit of a numbered 4 × 3 source must leave on a 6 × 5 screen of zeros.
std::vector<uint16_t> ClippedReference(const ClipCase& c) {
  // Walks the screen and maps each pixel back into the source; a pixel stays 0 when it falls
  // outside the requested rectangle or the source. For {1, 1, 2, 2, 1, 1}, screen pixel (1, 1)
  // maps to source (1, 1), numbered 1 + 1 × 4 + 1 = 6.
  const int srcW = 4, srcH = 3, screenW = 6, screenH = 5;
  const int w = c.w == 0 ? srcW : c.w, h = c.h == 0 ? srcH : c.h;
  std::vector<uint16_t> screen(screenW * screenH, 0);
  for (int Y = 0; Y < screenH; ++Y) {
    for (int X = 0; X < screenW; ++X) {
      const int i = X - c.x, j = Y - c.y, sx = c.srcX + i, sy = c.srcY + j;
      // A negative size makes i >= w true at once, so nothing is drawn; a negative source start
      // leaves a blank margin rather than shifting the picture.
      if (i < 0 || j < 0 || i >= w || j >= h || sx < 0 || sy < 0 || sx >= srcW || sy >= srcH) continue;
      screen[Y * screenW + X] = static_cast<uint16_t>(1 + sy * srcW + sx);
    }
  }
  return screen;
}

TEST(BlitTest, ClipsToScreenAndSourceOnEverySide) {
  // Covers placement past each edge, wholly off screen, a source start equal to the source width,
  // a size larger than both, a negative source start and a negative width.
  const ClipCase cases[] = {
      {0, 0, 0, 0, 0, 0},   {-1, -2, 0, 0, 0, 0}, {4, 3, 0, 0, 0, 0},  {1, 1, 2, 2, 1, 1},  {-2, 1, 3, 0, 2, 0},
      {-10, 0, 0, 0, 0, 0}, {6, 0, 0, 0, 0, 0},   {0, 5, 0, 0, 0, 0},  {0, -3, 0, 0, 0, 0}, {0, 0, 0, 0, 4, 0},
      {0, 0, 10, 10, 0, 0}, {2, 2, 0, 0, -1, -1}, {0, 0, -2, 2, 0, 0},
  };
  const Surface src = test::NumberedSurface(4, 3);
  for (const ClipCase& c : cases) {
    Display display = MakeDisplay(6, 5);
    EXPECT_TRUE(Blit(display, src, c.x, c.y, c.w, c.h, c.srcX, c.srcY, SRCCOPY, 32));
    EXPECT_EQ(ScreenOf(display), ClippedReference(c))
        << "at " << c.x << "," << c.y << " size " << c.w << "x" << c.h << " from " << c.srcX << "," << c.srcY;
  }
}

TEST(BlitTest, QuarterTurnPutsLogicalOriginBottomLeftWithXRunningUp) {
  Display display = MakeDisplay(4, 3, kRgb565, kRotation90);
  ASSERT_EQ(display.logicalWidth(), 3);
  ASSERT_EQ(display.logicalHeight(), 4);
  const Surface src = MakeSurface(2, 2, {1, 2, 3, 4});
  // Source pixels 1, 2 and 3, 4 land at logical (0,0), (1,0) and (0,1), (1,1); logical x 0 is the
  // bottom physical row, so it reads 1, 3.
  ASSERT_TRUE(Blit(display, src, 0, 0, 0, 0, 0, 0, SRCCOPY, 32));
  // Physical rows top to bottom: logical x 2, 1, 0; physical columns: logical y 0, 1, ...
  EXPECT_EQ(ScreenOf(display), (std::vector<uint16_t>{0, 0, 0, 0,  //
                                                      2, 4, 0, 0,  //
                                                      1, 3, 0, 0}));
}

// A turned screen must show exactly what an unturned screen of the logical size shows.
class RotatedBlitTest : public ::testing::TestWithParam<int> {
 protected:
  // Big enough for several bands of rows and blocks of columns, with ragged edges, either way up.
  static constexpr int kWidth = 150, kHeight = 140;

  // Both displays get the same pseudo-random contents from a fixed seed, written through logical
  // coordinates, so any later difference comes from the blits.
  void SetUp() override {
    turned_ = MakeDisplay(kWidth, kHeight, kRgb565, GetParam());
    flat_ = MakeDisplay(turned_.logicalWidth(), turned_.logicalHeight());
    std::mt19937 random(3);
    for (int y = 0; y < flat_.logicalHeight(); ++y) {
      for (int x = 0; x < flat_.logicalWidth(); ++x) {
        const auto value = static_cast<uint16_t>(random());
        turned_.LogicalPixel(x, y) = value;
        flat_.LogicalPixel(x, y) = value;
      }
    }
  }

  // The fixed seed makes every call return the same picture; about one pixel in four is kKey, and
  // pixel 0 is forced to kKey so that kKey is the key colour; coverage values run from 0 to 32.
  static Surface RandomPicture(int w, int h, bool coverage) {
    std::mt19937 random(11);
    std::vector<uint16_t> pixels(static_cast<size_t>(w) * h);
    std::vector<uint8_t> weights(coverage ? pixels.size() : 0);
    for (auto& p : pixels) p = random() % 4 == 0 ? kKey : static_cast<uint16_t>(random());
    for (auto& c : weights) c = static_cast<uint8_t>(random() % 33);
    pixels[0] = kKey;
    return MakeSurface(w, h, pixels, weights);
  }

  void ExpectSameLogicalPicture(const std::string& what) {
    for (int y = 0; y < flat_.logicalHeight(); ++y) {
      for (int x = 0; x < flat_.logicalWidth(); ++x) {
        // ASSERT_EQ returns from this function at the first mismatch, so a bad blit reports one
        // position rather than thousands.
        ASSERT_EQ(turned_.LogicalPixel(x, y), flat_.LogicalPixel(x, y)) << what << " at " << x << "," << y;
      }
    }
  }

  Display turned_;
  Display flat_;
};

TEST_P(RotatedBlitTest, BlitsMatchTheUnturnedScreen) {
  for (const bool coverage : {false, true}) {
    for (const uint32_t mode : {SRCCOPY, BLIT_BLEND, BLIT_KEY, BLIT_COVERKEY}) {
      // The 160 × 170 source is larger than either logical size, 150 × 140 or 140 × 150, so the
      // blit at (-3, -2) from source x 1 is clipped on every side; the second blit, at alpha 32,
      // starts inside the screen.
      const Surface src = RandomPicture(160, 170, coverage);
      const std::string what = "mode " + std::to_string(mode) + (coverage ? " with coverage" : "");
      Blit(turned_, src, -3, -2, 0, 0, 1, 0, mode, 20);
      Blit(flat_, src, -3, -2, 0, 0, 1, 0, mode, 20);
      ExpectSameLogicalPicture(what);
      Blit(turned_, src, 5, 1, 0, 0, 0, 0, mode, 32);
      Blit(flat_, src, 5, 1, 0, 0, 0, 0, mode, 32);
      ExpectSameLogicalPicture(what + " opaque");
    }
  }
}

TEST_P(RotatedBlitTest, StretchedStripsMatchTheUnturnedScreen) {
  for (const bool coverage : {false, true}) {
    for (const uint32_t mode : {SRCCOPY, BLIT_BLEND, BLIT_KEY, BLIT_COVERKEY}) {
      const Surface strip = RandomPicture(1, 280, coverage);
      // A 280-pixel strip started three rows up and 500 wide reaches every row and column either
      // way up, zero height meaning the strip's own height.
      StretchColumn(turned_, strip, -4, -3, 500, 0, mode, 24);
      StretchColumn(flat_, strip, -4, -3, 500, 0, mode, 24);
      ExpectSameLogicalPicture("strip mode " + std::to_string(mode));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Rotations, RotatedBlitTest,
                         ::testing::Values(kRotation0, kRotation90, kRotation180, kRotation270));

// Turned screens of odd sizes, tall and wide, that the turned blits cut into several bands of rows
// and blocks of columns with ragged ends: every blit gives exactly what the same blit gives on an
// unturned screen of the logical size, which draws along its rows one pixel after another.
struct OddScreen {
  int width, height;  // physical
  int x, y;           // where the picture goes, logical
};
// Sizes are physical and positions logical; some positions put the picture partly off the top or
// left.
constexpr OddScreen kOddScreens[] = {{531, 37, -5, 3}, {37, 531, 2, -7}, {17, 9, 1, 1}, {600, 301, -1, 0}};

class OddTurnedBlitTest : public ::testing::TestWithParam<int> {};

// Reads the whole display row by row in logical order, the same order whatever its rotation.
std::vector<uint16_t> LogicalPixels(Display& display) {
  std::vector<uint16_t> pixels;
  for (int y = 0; y < display.logicalHeight(); ++y) {
    for (int x = 0; x < display.logicalWidth(); ++x) pixels.push_back(display.LogicalPixel(x, y));
  }
  return pixels;
}

// The first logical pixel where the two differ, as "x,y"; empty when they are the same.
std::string FirstDifference(Display& turned, Display& flat) {
  // Converts the first differing index to x,y with the flat display's logical width, which the
  // turned display shares.
  const std::vector<uint16_t> a = LogicalPixels(turned), b = LogicalPixels(flat);
  for (size_t i = 0; i < a.size(); ++i) {
    const int w = flat.logicalWidth();
    if (a[i] != b[i]) return std::to_string(static_cast<int>(i) % w) + "," + std::to_string(static_cast<int>(i) / w);
  }
  return "";
}

TEST_P(OddTurnedBlitTest, MatchTheUnturnedScreenPixelForPixel) {
  std::mt19937 random(5);
  for (const OddScreen& screen : kOddScreens) {
    Display turned = MakeDisplay(screen.width, screen.height, kRgb565, GetParam());
    Display flat = MakeDisplay(turned.logicalWidth(), turned.logicalHeight());
    for (int y = 0; y < flat.logicalHeight(); ++y) {
      // One generator with a fixed seed fills both displays and, below, each source, so every
      // screen and coverage pass gets different but repeatable pictures.
      for (int x = 0; x < flat.logicalWidth(); ++x) turned.LogicalPixel(x, y) = flat.LogicalPixel(x, y) = random();
    }
    for (const bool coverage : {false, true}) {
      // Nine columns and eleven rows more than the logical screen, together with a source start of
      // (3, 1), make the picture run past the far edges.
      const int w = flat.logicalWidth() + 9, h = flat.logicalHeight() + 11;
      std::vector<uint16_t> pixels(static_cast<size_t>(w) * h);
      std::vector<uint8_t> weights(coverage ? pixels.size() : 0);
      for (auto& p : pixels) p = random() % 4 == 0 ? kKey : static_cast<uint16_t>(random());
      for (auto& c : weights) c = static_cast<uint8_t>(random() % 33);
      pixels[0] = kKey;
      const Surface src = MakeSurface(w, h, pixels, weights);
      for (const uint32_t mode : {SRCCOPY, BLIT_BLEND, BLIT_KEY, BLIT_COVERKEY}) {
        for (const int alpha : {32, 13}) {
          // Later blits draw over earlier ones on both displays, so each comparison also checks
          // that the two have stayed identical.
          Blit(turned, src, screen.x, screen.y, 0, 0, 3, 1, mode, alpha);
          Blit(flat, src, screen.x, screen.y, 0, 0, 3, 1, mode, alpha);
          ASSERT_EQ(FirstDifference(turned, flat), "")
              << screen.width << "x" << screen.height << " mode " << mode << " alpha " << alpha
              << (coverage ? " with coverage" : "");
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Rotations, OddTurnedBlitTest,
                         ::testing::Values(kRotation0, kRotation90, kRotation180, kRotation270));

struct StretchCase {
  std::string name;
  std::vector<uint8_t> coverage;
  int x, y, w, h;
  uint32_t mode;
  int alpha;
  std::vector<uint16_t> rows;  // the expected colour of each of the three screen rows
};

// Each strip pixel fills one screen row, and x = -2 with width 5 still reaches all three columns.
// A coverage weight is taken once, from the first row drawn, and holds for the whole strip: weight
// 8 from the top pixel blends all three rows, but with y = -1 the first drawn row has 32 and the
// rows are copied. In BLIT_COVERKEY that weight is coverage × alpha / 32, 32 × 16 / 32 = 16 in the
// last coverage case, and key pixels are skipped.
TEST(StretchColumnTest, RepeatsEachStripPixelAcrossItsRow) {
  constexpr uint16_t s1 = 0x0841, s2 = 0x1082, s3 = 0x2104;
  const auto blend = [](uint16_t s, uint32_t w) { return kRgb565.Blend(s, kBackground, w); };
  const uint16_t bg = kBackground;
  const StretchCase cases[] = {
      {"copy, clipped on the top and left", {}, -2, -1, 5, 0, SRCCOPY, 32, {s1, s2, s3}},
      {"height given", {}, 0, 0, 3, 2, SRCCOPY, 32, {kKey, s1, bg}},
      {"height cut to the strip", {}, 0, 1, 3, 0, SRCCOPY, 32, {bg, kKey, s1}},
      {"key", {}, 0, 0, 3, 0, BLIT_KEY, 32, {bg, s1, s2}},
      {"blend", {}, 0, 0, 3, 0, BLIT_BLEND, 16, {blend(kKey, 16), blend(s1, 16), blend(s2, 16)}},
      {"one weight from the first visible coverage",
       {8, 32, 32, 32},
       0,
       0,
       3,
       0,
       SRCCOPY,
       32,
       {blend(kKey, 8), blend(s1, 8), blend(s2, 8)}},
      {"first visible pixel after skipped rows", {8, 32, 32, 32}, 0, -1, 3, 0, SRCCOPY, 32, {s1, s2, s3}},
      {"coverkey at weight 0 draws nothing", {0, 32, 32, 32}, 0, 0, 3, 0, BLIT_COVERKEY, 32, {bg, bg, bg}},
      {"coverkey skips key pixels", {32, 32, 32, 32}, 0, 0, 3, 0, BLIT_COVERKEY, 32, {bg, s1, s2}},
      {"coverkey blends at its weight",
       {32, 0, 0, 0},
       0,
       0,
       3,
       0,
       BLIT_COVERKEY,
       16,
       {bg, blend(s1, 16), blend(s2, 16)}},
      {"no width", {}, 0, 0, 0, 0, SRCCOPY, 32, {bg, bg, bg}},
      {"unlisted mode", {}, 0, 0, 3, 0, kUnlistedMode, 32, {bg, bg, bg}},
  };
  for (const StretchCase& c : cases) {
    // kKey on top makes it the strip's key colour.
    const Surface strip = MakeSurface(1, 4, {kKey, s1, s2, s3}, c.coverage);
    Display display = MakeDisplay(3, 3);
    std::fill(display.backBuffer().begin(), display.backBuffer().end(), kBackground);
    EXPECT_TRUE(StretchColumn(display, strip, c.x, c.y, c.w, c.h, c.mode, c.alpha));
    std::vector<uint16_t> expected;
    // Each expected row colour fills all three pixels of its row.
    for (const uint16_t row : c.rows) expected.insert(expected.end(), 3, row);
    EXPECT_EQ(ScreenOf(display), expected) << c.name;
  }
}

// Rows longer than the walk's gather chunk: the stretched pixel must reach every chunk of the row.
TEST(StretchColumnTest, FillsRowsLongerThanOneChunk) {
  constexpr int kWide = 600;
  constexpr uint16_t s1 = 0x1082;
  const Surface strip = MakeSurface(1, 2, {kKey, s1}, {});
  const struct {
    uint32_t mode;
    int alpha;
    uint16_t first, second;
  } cases[] = {
      {SRCCOPY, 32, kKey, s1},
      {BLIT_KEY, 32, kBackground, s1},
      {BLIT_BLEND, 16, kRgb565.Blend(kKey, kBackground, 16), kRgb565.Blend(s1, kBackground, 16)},
  };
  for (const auto& c : cases) {
    Display display = MakeDisplay(kWide, 2);
    std::fill(display.backBuffer().begin(), display.backBuffer().end(), kBackground);
    EXPECT_TRUE(StretchColumn(display, strip, 0, 0, kWide, 0, c.mode, c.alpha));
    std::vector<uint16_t> expected(kWide, c.first);
    expected.insert(expected.end(), kWide, c.second);
    EXPECT_EQ(ScreenOf(display), expected) << "mode " << c.mode;
  }
}

struct SurfaceCase {
  std::string name;
  std::vector<uint8_t> srcCoverage;
  std::vector<uint8_t> dstCoverage;
  uint32_t mode;
  int alpha;
  int keyWeight;  // -1: untouched
  int pixelWeight;
  // The destination's coverage after the blit; empty when it has none.
  std::vector<uint8_t> dstCoverageAfter;
};

// With coverage on both sides the source coverage weighs, the key is drawn, and the weight drawn
// at becomes the destination coverage, while 1 × 16 / 32 = 0 leaves that pixel and its 9 alone.
// With only destination coverage the key is skipped and alpha is stored where drawn. With only
// source coverage even BLIT_COVERKEY draws the key, and with neither the rules match Blit's.
TEST(BlitToSurfaceTest, CoverageOnEitherSideDecidesTheRule) {
  const SurfaceCase cases[] = {
      {"both: source coverage weighs, no key", {32, 16}, {9, 9}, BLIT_KEY, 32, 32, 16, {32, 16}},
      {"both: times alpha, weight 0 draws nothing", {32, 1}, {9, 9}, BLIT_BLEND, 16, 16, -1, {16, 9}},
      {"destination only: key skipped, alpha stored", {}, {9, 9}, SRCCOPY, 32, -1, 32, {9, 32}},
      {"destination only: blend", {}, {9, 9}, BLIT_BLEND, 16, -1, 16, {9, 16}},
      {"destination only: alpha 0", {}, {9, 9}, BLIT_BLEND, 0, -1, -1, {9, 9}},
      {"source only: weighs without key", {32, 16}, {}, BLIT_COVERKEY, 32, 32, 16, {}},
      {"source only: weight 0", {31, 16}, {}, BLIT_BLEND, 1, -1, -1, {}},
      {"neither: blend at 32", {}, {}, BLIT_BLEND, 32, 32, 32, {}},
      {"neither: key", {}, {}, BLIT_KEY, 16, -1, 16, {}},
      {"neither: copy", {}, {}, SRCCOPY, 3, 32, 32, {}},
      {"unlisted mode", {32, 32}, {9, 9}, kUnlistedMode, 32, -1, -1, {9, 9}},
  };
  for (const SurfaceCase& c : cases) {
    const Surface src = MakeSurface(2, 1, {kKey, kPixel}, c.srcCoverage);
    Surface dst = MakeSurface(2, 1, {kBackground, kBackground}, c.dstCoverage);
    EXPECT_TRUE(BlitToSurface(kRgb565, dst, src, 0, 0, 0, 0, 0, 0, c.mode, c.alpha));
    EXPECT_EQ(test::PixelsOf(dst),
              (std::vector<uint16_t>{Expected(kRgb565, kKey, c.keyWeight), Expected(kRgb565, kPixel, c.pixelWeight)}))
        << c.name;
    EXPECT_EQ(test::CoverageOf(dst), c.dstCoverageAfter) << c.name;
  }
}

TEST(BlitToSurfaceTest, ClipsToBothSurfacesAndMayDrawOntoItsOwnSource) {
  const Surface src = test::NumberedSurface(3, 3);
  Surface dst = MakeSurface(2, 2, {0, 0, 0, 0});
  // Placed at (-1, -1) on a 2 × 2 destination, the numbered 3 × 3 source shows its lower-right
  // four pixels, 5, 6, 8 and 9.
  ASSERT_TRUE(BlitToSurface(kRgb565, dst, src, -1, -1, 0, 0, 0, 0, SRCCOPY, 32));
  EXPECT_EQ(test::PixelsOf(dst), (std::vector<uint16_t>{5, 6, 8, 9}));

  Surface row = MakeSurface(3, 1, {1, 2, 3});
  // Shifting a row onto itself by one gives 1, 1, 2, a copy of the original row rather than 1, 1,
  // 1 from reading pixels already overwritten.
  ASSERT_TRUE(BlitToSurface(kRgb565, row, row, 1, 0, 0, 0, 0, 0, SRCCOPY, 32));
  EXPECT_EQ(test::PixelsOf(row), (std::vector<uint16_t>{1, 1, 2}));
}

TEST(BlitTest, SourceWithoutPixelsFailsAndDrawsNothing) {
  // A default Surface has no pixels; all three functions return false on it and leave both
  // destinations as they were.
  const Surface empty;
  Display display = MakeDisplay(2, 2);
  Surface dst = MakeSurface(2, 2, {7, 7, 7, 7});
  EXPECT_FALSE(Blit(display, empty, 0, 0, 0, 0, 0, 0, SRCCOPY, 32));
  EXPECT_FALSE(StretchColumn(display, empty, 0, 0, 2, 0, SRCCOPY, 32));
  EXPECT_FALSE(BlitToSurface(kRgb565, dst, empty, 0, 0, 0, 0, 0, 0, SRCCOPY, 32));
  EXPECT_EQ(ScreenOf(display), std::vector<uint16_t>(4, 0));
  EXPECT_EQ(test::PixelsOf(dst), std::vector<uint16_t>(4, 7));
}

}  // namespace
}  // namespace mivo
