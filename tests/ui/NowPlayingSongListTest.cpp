// The album's songs on the back of the Now Playing cover: the scroll range, the rows under the
// finger, the limits of a drag and the spring back.
#include "ui/NowPlayingSongList.h"

#include <gtest/gtest.h>

#include "support/LogCapture.h"

namespace mivo {
namespace {

// Tags run from 1 to n, so a row's tag never equals its index.
std::vector<RowEntry> Rows(int n) {
  std::vector<RowEntry> rows(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) rows[static_cast<size_t>(i)].tag = i + 1;
  return rows;
}

// Worked case: 10 rows of 60 on an 800-pixel screen give minimum 400 − 600 = −200 and overscroll
// 800 / 4 = 200, so the hard limit is −400. With unit 2 the thumb is (800 − 184)² / 600 = 632.
struct GeometryCase {
  int count, screenHeight, rowHeight, unit;
  bool scrolls;
  int minimum, hardLimit, overscroll, thumb;
};

class Geometry : public testing::TestWithParam<GeometryCase> {};

TEST_P(Geometry, ScrollRangeAndThumb) {
  const GeometryCase& c = GetParam();
  NowPlayingSongList list;
  list.SetRows(Rows(c.count));
  list.SetListGeometry(c.count, c.screenHeight, c.rowHeight, c.unit);
  EXPECT_EQ(list.scrolls(), c.scrolls);
  EXPECT_EQ(list.minimum(), c.minimum);
  EXPECT_EQ(list.hardLimit(), c.hardLimit);
  EXPECT_EQ(list.overscroll(), c.overscroll);
  EXPECT_EQ(list.thumbLength(), c.thumb);
}

// Minimum h / 2 − n × r; no scrolling below h / r − 3 rows; hard limit a quarter screen beyond it;
// the thumb (h − (92 << s))² / (n × r).
INSTANTIATE_TEST_SUITE_P(Cases, Geometry,
                         testing::Values(GeometryCase{3, 800, 60, 2, false, 0, 0, 0, 0},
                                         GeometryCase{9, 800, 60, 2, false, 0, 0, 0, 0},
                                         GeometryCase{10, 800, 60, 2, true, -200, -400, 200, 632},
                                         GeometryCase{20, 800, 60, 2, true, -800, -1000, 200, 316},
                                         GeometryCase{20, 320, 30, 1, true, -440, -520, 80, 86},
                                         GeometryCase{6, 320, 30, 1, false, 0, 0, 0, 0}));

// The debug line is logged only while debugging is on. It is switched off again before the check,
// so the process-wide setting does not reach other tests.
TEST(NowPlayingSongList, LogsTheRowsAndTheMinimum) {
  platform::ManualClock clock;
  test::LogCapture log{clock};
  ProcessLog().SetDebugOn(true);
  NowPlayingSongList list;
  list.SetListGeometry(20, 800, 60, 2);
  ProcessLog().SetDebugOn(false);
  EXPECT_EQ(log.Messages(), (std::vector<std::string>{"nF=20 mc=-800"}));
}

// The viewport runs from y 200 up to, but not including, 700, and from x 0 up to, but not
// including, 480. The list is 20 rows of 60 with minimum −800.
class Scrolling : public testing::Test {
 protected:
  Scrolling() {
    list.SetRows(Rows(20));
    list.SetListGeometry(20, 800, 60, 2);
    list.SetViewport(200, 700, 480);
  }
  NowPlayingSongList list;
};

// A row is (y − 200 − offset) / 60: y 259 gives 59, row 0, and y 260 gives row 1. ScrollBy(90)
// makes the offset −90, so y 200 maps to 90, row 1.
TEST_F(Scrolling, RowsUnderTheFingerFollowTheOffset) {
  EXPECT_EQ(list.RowAt(100, 200), 0);
  EXPECT_EQ(list.RowAt(100, 259), 0);
  EXPECT_EQ(list.RowAt(100, 260), 1);
  EXPECT_EQ(list.RowAt(100, 199), -1) << "above the viewport";
  EXPECT_EQ(list.RowAt(100, 700), -1) << "below it";
  EXPECT_EQ(list.RowAt(480, 230), -1) << "right of it";
  list.ScrollBy(90);
  EXPECT_EQ(list.RowAt(100, 200), 1);
  EXPECT_EQ(list.RowAt(100, 230), 2);
}

// Dragging down 1000 from offset 0 is clamped at +200, a quarter of 800, and returns true because
// the list moved. The next drag cannot move and returns false. Dragging up is clamped at −800 −
// 200 = −1000.
TEST_F(Scrolling, TheFingerStopsAQuarterScreenBeyondEitherEnd) {
  EXPECT_TRUE(list.ScrollBy(-1000));
  EXPECT_EQ(list.offset(), 200);
  EXPECT_FALSE(list.ScrollBy(-10)) << "already at the limit: the inertia ends";
  EXPECT_TRUE(list.ScrollBy(5000));
  EXPECT_EQ(list.offset(), -1000);
  EXPECT_TRUE(list.OutOfRange());
}

// Starting at 150, above the top end 0, each Settle halves the gap (150, 75, …) and the last step
// lands on 0 exactly. Offset −100 lies between −800 and 0, so Settle leaves it.
TEST_F(Scrolling, LetGoOutsideTheRangeItSpringsBackExactlyToTheEnd) {
  list.ScrollBy(-150);
  ASSERT_EQ(list.offset(), 150);
  std::vector<int> offsets;
  while (list.OutOfRange()) {
    list.Settle();
    offsets.push_back(list.offset());
  }
  EXPECT_EQ(offsets.front(), 75) << "half the way each frame";
  EXPECT_EQ(offsets.back(), 0);
  list.ScrollBy(100);
  list.Settle();
  EXPECT_EQ(list.offset(), -100) << "inside the range nothing moves";
}

// Three rows fit on the screen, so a drag neither moves the list nor reports movement.
TEST(NowPlayingSongList, AShortListDoesNotScroll) {
  NowPlayingSongList list;
  list.SetRows(Rows(3));
  list.SetListGeometry(3, 800, 60, 2);
  EXPECT_FALSE(list.ScrollBy(100));
  EXPECT_EQ(list.offset(), 0);
}

}  // namespace
}  // namespace mivo
