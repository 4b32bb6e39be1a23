// The Now Playing texts: the elapsed and remaining times, the counter, and the song-bar lines that
// scroll when they do not fit.
#include "ui/NowPlayingTexts.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "pixels/PixelFormat.h"

namespace mivo {
namespace {

// A function-local static builds the renderer once, on first use, and every test in this file
// shares it.
platform::TextRenderer& SharedRenderer() {
  static platform::TextRenderer renderer;
  return renderer;
}

// Positions and durations are in seconds: position 100 gives "1:40". Minutes do not wrap at an
// hour, so 3605 gives "60:05".
struct TimeCase {
  uint32_t position, duration;
  const char16_t* elapsed;
  const char16_t* remaining;
};

class TimeTexts : public testing::TestWithParam<TimeCase> {};

TEST_P(TimeTexts, ElapsedAndRemaining) {
  const TimeCase& c = GetParam();
  EXPECT_EQ(ElapsedTimeText(c.position), c.elapsed);
  EXPECT_EQ(RemainingTimeText(c.position, c.duration), c.remaining);
}

// The remaining time is the position minus the duration: "-m:ss" while negative, "m:ss" otherwise.
INSTANTIATE_TEST_SUITE_P(Cases, TimeTexts,
                         testing::Values(TimeCase{0, 200, u"0:00", u"-3:20"}, TimeCase{100, 200, u"1:40", u"-1:40"},
                                         TimeCase{199, 200, u"3:19", u"-0:01"}, TimeCase{200, 200, u"3:20", u"0:00"},
                                         TimeCase{205, 200, u"3:25", u"0:05"}, TimeCase{59, 0, u"0:59", u"0:59"},
                                         TimeCase{0, 0, u"0:00", u"0:00"}, TimeCase{3605, 4000, u"60:05", u"-6:35"},
                                         TimeCase{61, 125, u"1:01", u"-1:04"}));

class NowPlayingTextsTest : public testing::Test {
 protected:
  TextDrawing drawing{SharedRenderer(), kRgb565};
  Font font{13, 400};
  NowPlayingTexts texts;
};

// The counter reads "position of length". The debug flag appends the last argument in brackets.
// Position 0 leaves both the text and its surface empty.
TEST_F(NowPlayingTextsTest, TheCounterShowsPositionAndLength) {
  texts.SetCounterText(drawing, font, 2, 4, 7, false);
  EXPECT_EQ(texts.counterText(), u"2 of 4");
  EXPECT_TRUE(texts.counter().HasPixels());
  texts.SetCounterText(drawing, font, 2, 4, 7, true);
  EXPECT_EQ(texts.counterText(), u"2 of 4(7)") << "debugging adds the second position";
  texts.SetCounterText(drawing, font, 0, 4, 7, false);
  EXPECT_EQ(texts.counterText(), u"") << "no song, no counter";
  EXPECT_FALSE(texts.counter().HasPixels());
}

// Position 100 of 200 gives "1:40" and "-1:40" (100 − 200 = −100 seconds).
TEST_F(NowPlayingTextsTest, TimeTextsAreRenderedWhite) {
  texts.SetTimeTexts(drawing, font, 100, 200);
  EXPECT_EQ(texts.elapsedText(), u"1:40");
  EXPECT_EQ(texts.remainingText(), u"-1:40");
  const Surface& s = texts.remaining();
  ASSERT_TRUE(s.HasPixels());
  // The strongest ink is near white in every channel (antialiased onto black).
  int red = 0, green = 0, blue = 0;
  // Keeps the highest value of each RGB565 field: red is the top 5 bits, green the middle 6, blue
  // the low 5.
  for (int y = 0; y < s.height(); ++y) {
    for (int x = 0; x < s.width(); ++x) {
      const uint16_t p = s.Row(y)[x];
      red = std::max(red, p >> 11), green = std::max(green, (p >> 5) & 0x3F), blue = std::max(blue, p & 0x1F);
    }
  }
  // Thresholds of 26 of 31, 52 of 63 and 26 of 31 ask for about 84% of full strength in every
  // channel.
  EXPECT_GE(red, 26);
  EXPECT_GE(green, 52);
  EXPECT_GE(blue, 26);
  EXPECT_GT(texts.remaining().width(), texts.elapsed().width()) << "the minus sign";
  // Clearing drops the pixels of both time surfaces.
  texts.ClearCounterAndTimes();
  EXPECT_FALSE(texts.elapsed().HasPixels());
  EXPECT_FALSE(texts.remaining().HasPixels());
}

// With 120 pixels of room at shift 0, "Short" fits and stays still, and the long artist line
// scrolls. Scrolling() is true when any one line scrolls.
TEST_F(NowPlayingTextsTest, ALineThatFitsStaysStillALongerOneScrolls) {
  const ProgramFonts fonts = MakeProgramFonts(0);
  texts.SetRoom(120);
  texts.SetLine(drawing, SongLine::Title, u"Short", fonts, 0);
  texts.SetLine(drawing, SongLine::Artist, u"An artist whose name is far too long for the bar", fonts, 0);
  texts.SetLine(drawing, SongLine::Album, u"", fonts, 0);
  EXPECT_FALSE(texts.marquee(SongLine::Title).Scrolls());
  EXPECT_TRUE(texts.marquee(SongLine::Artist).Scrolls());
  EXPECT_TRUE(texts.Scrolling());
  uint32_t now = 0;
  for (int frame = 0; frame < kMarqueePauseFrames + 10; ++frame) texts.TickMarquees(now += 60, 1);
  EXPECT_EQ(texts.marquee(SongLine::Title).position(), 0);
  // 10 frames of 60 ms at 0.4 units per 60 ms for the second line.
  EXPECT_NEAR(texts.marquee(SongLine::Artist).position(), 4.0, 1e-9);
}

// At shift 1 with 40 pixels of room, all three lines scroll. TickMarquees gets unit 2, and the
// pause frames leave every position at 0.
TEST_F(NowPlayingTextsTest, TheFirstAndThirdLinesMoveAtThreeTenthsTheSecondAtFourTenthsOfAUnit) {
  const ProgramFonts fonts = MakeProgramFonts(1);
  texts.SetRoom(40);
  for (SongLine line : {SongLine::Title, SongLine::Artist, SongLine::Album})
    texts.SetLine(drawing, line, u"A long line of text that scrolls along", fonts, 0);
  uint32_t now = 0;
  for (int frame = 0; frame < kMarqueePauseFrames; ++frame) texts.TickMarquees(now += 60, 2);
  // A 120 ms frame counts as two 60 ms steps: the title moves 0.3 × 2 × 2 = 1.2 and the artist 0.4
  // × 2 × 2 = 1.6.
  texts.TickMarquees(now += 120, 2);  // one frame of 120 ms
  EXPECT_NEAR(texts.marquee(SongLine::Title).position(), 0.3 * 2 * 2, 1e-9);
  EXPECT_NEAR(texts.marquee(SongLine::Artist).position(), 0.4 * 2 * 2, 1e-9);
  EXPECT_NEAR(texts.marquee(SongLine::Album).position(), 0.3 * 2 * 2, 1e-9);
}

TEST_F(NowPlayingTextsTest, ANewTextStartsItsLineAgain) {
  const ProgramFonts fonts = MakeProgramFonts(0);
  texts.SetRoom(40);
  texts.SetLine(drawing, SongLine::Title, u"A long title that scrolls along", fonts, 0);
  uint32_t now = 0;
  for (int frame = 0; frame < kMarqueePauseFrames + 5; ++frame) texts.TickMarquees(now += 60, 1);
  ASSERT_GT(texts.marquee(SongLine::Title).position(), 0);
  // Setting the same text again keeps the scroll position. Only a different text resets both the
  // position and the pause count.
  texts.SetLine(drawing, SongLine::Title, u"A long title that scrolls along", fonts, now);
  EXPECT_GT(texts.marquee(SongLine::Title).position(), 0) << "the same text keeps its place";
  texts.SetLine(drawing, SongLine::Title, u"Another long title that scrolls", fonts, now);
  EXPECT_EQ(texts.marquee(SongLine::Title).position(), 0);
  EXPECT_EQ(texts.marquee(SongLine::Title).pausedFrames(), 0);
}

}  // namespace
}  // namespace mivo
