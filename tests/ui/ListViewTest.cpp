// The list view's motion and tap rules, and its row cache: what a finger on the list would notice.
#include "ui/ListView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pixels/Display.h"
#include "platform/TextRenderer.h"

namespace mivo {
namespace {

// A 480 × 800 list like the Songs screen: rows of 60 from y 108, viewport 112..720.
class ListViewTest : public testing::Test {
 protected:
  // The 60 and 108 match the tap test's row arithmetic below, where the row under y is (y - 108) /
  // 60. The list is filled and then rebuilt here, as every test here does before it touches the
  // list.
  void Fill(int rows) {
    list.Setup(112, 480, 60, 12, 12, 108, 0x1111, 0x2222);
    list.SetViewport(0, 112, 480, 720);
    list.SetIndicator(470, 478, 0x3333);
    // Keys are "key", then a letter from i % 26, then a digit from i / 26, so row 27 is "keyB1"
    // and the 200-row lists get 200 different keys. The digit stays a single character only up to
    // 260 rows.
    for (int i = 0; i < rows; ++i) list.AddRow(u"key" + std::u16string(1, char16_t(u'A' + i % 26)) + std::u16string(1, char16_t(u'0' + i / 26)), u"Song");
    list.Rebuild(false);
  }
  // A finger from y0 to y1 in steps of `step` pixels every `ms` milliseconds, then lifted.
  bool Drag(int y0, int y1, int step, uint32_t ms, std::u16string& key) {
    list.TouchDown(200, y0, now);
    int y = y0;
    while (y != y1) {
      // Each step moves toward y1 and is clamped so it never overshoots. For example, 700 to 140
      // in steps of 80 lands on 620, 540, … and then exactly on 140, which is seven moves.
      const int next = y0 < y1 ? std::min(y + step, y1) : std::max(y - step, y1);
      now += ms;
      // The third argument is the previous y minus the new one, so a finger moving up passes a
      // positive 80. The fourth is the time that move took.
      list.TouchMove(200, next, y - next, static_cast<int>(ms));
      y = next;
    }
    // The result says whether the release counted as a tap. The drags pass false here, while the
    // tap tests pass true.
    return list.TouchUp(200, y, now, false, key);
  }
  void Settle() {
    // The 2000-tick bound makes a list that never stops fail the expectations instead of hanging
    // the test. Every tick is drawn, so drawing runs alongside the motion.
    for (int i = 0; i < 2000 && list.Moving(); ++i) {
      list.Tick();
      display.Clear(255);
      if (drawing) list.Draw(display, *drawing);
      else list.Draw(display, Drawing());
    }
  }
  TextDrawing& Drawing() {
    // The TextDrawing is made on first use, from the display's pixel format, and then kept for
    // later draws.
    if (!drawing) drawing.emplace(TextDrawing{renderer, display.pixelFormat()});
    return *drawing;
  }

  ListView list;
  // An immediately called lambda gives the display its 480 × 800 RGB565 back buffer before any
  // other member or test uses it.
  Display display = [] {
    Display d;
    d.SetUpBackBuffer(480, 800, kRgb565);
    return d;
  }();
  platform::TextRenderer renderer;
  std::optional<TextDrawing> drawing;
  uint32_t now = 1000;
};

// Four rows of 60 take 240 pixels, well inside the 608-pixel viewport, so a 400-pixel drag leaves
// the offset at 0.
TEST_F(ListViewTest, AShortListNeitherScrollsNorShowsTheIndicator) {
  Fill(4);
  std::u16string key;
  Drag(600, 200, 50, 10, key);
  Settle();
  EXPECT_EQ(list.offset(), 0);
  EXPECT_FALSE(list.Wheel(200, 400, -1)) << "nor does the wheel move it";
  EXPECT_FALSE(list.indicatorEnabled());
  EXPECT_EQ(list.indicatorLevel(), 0);
}

// Seven 80-pixel moves of 10 ms each leave the finger moving fast when it lifts. The drag is
// therefore no tap, and the list keeps gliding.
TEST_F(ListViewTest, AFlingThatReachesTheEndSettlesExactlyOnTheEnd) {
  Fill(200);
  std::u16string key;
  EXPECT_FALSE(Drag(700, 140, 80, 10, key));
  EXPECT_TRUE(list.Moving());
  Settle();
  // Offsets go negative as the list scrolls down. minimumOffset is the most negative one, the end
  // of the 200 rows.
  EXPECT_EQ(list.offset(), list.minimumOffset());
  EXPECT_FALSE(list.Moving());
}

TEST_F(ListViewTest, AWheelNotchGlidesThreeRowsAndNotchesInARowAddUp) {
  Fill(200);
  // y 760 lies below the viewport's bottom at 720.
  EXPECT_FALSE(list.Wheel(200, 760, -1)) << "below the viewport";
  ASSERT_TRUE(list.Wheel(200, 400, -1));
  Settle();
  const int one = list.offset();
  // Three rows of 60, less what the glide's whole-pixel steps leave out.
  EXPECT_LE(one, -3 * 60 + 30);
  EXPECT_GE(one, -3 * 60);
  ASSERT_TRUE(list.Wheel(200, 400, -1));
  // A single tick leaves the second notch's glide unfinished when the third notch arrives.
  list.Tick();
  ASSERT_TRUE(list.Wheel(200, 400, -1));  // while the first still glides
  Settle();
  // Both sides are negative. With one at -180 the bound is -300, so the two later notches must
  // carry the list more than five rows beyond the first notch.
  EXPECT_LT(list.offset() - one, 2 * (one + 30)) << "the third notch added to the second's glide";
  // A finger on the list holds it: the wheel leaves it alone.
  list.TouchDown(200, 400, now);
  EXPECT_FALSE(list.Wheel(200, 400, 1));
}

TEST_F(ListViewTest, AWheelTurnPastTheTopSpringsBackToIt) {
  Fill(200);
  // A positive notch count turns toward the top. Four notches from offset 0 push past it, and the
  // list springs back.
  ASSERT_TRUE(list.Wheel(200, 400, 4));
  Settle();
  EXPECT_EQ(list.offset(), 0);
}

TEST_F(ListViewTest, TappingTheHeaderStripOfAListScrolledFarDownReturnsToTheTop) {
  Fill(200);
  std::u16string key;
  Drag(700, 140, 80, 10, key);
  Settle();
  ASSERT_LT(list.offset(), -5000);
  // y 50 is above the viewport's top at 112, in the header strip. The touch is taken there and
  // starts the climb back to offset 0.
  EXPECT_TRUE(list.TouchDown(100, 50, now));
  Settle();
  EXPECT_EQ(list.offset(), 0);
}

TEST_F(ListViewTest, OnlyAHeldStillTouchSelectsARow) {
  struct Case {
    const char* name;
    uint32_t holdMs;
    int wander;  // pixels the finger strays and comes back
    bool tapped;
  };
  // Together the cases bound the rules: the hold threshold lies between 100 and 200 ms, and the
  // slop between 15 and 20 pixels.
  for (const Case& c : {Case{"held 200 ms", 200, 0, true}, Case{"quick, 100 ms", 100, 0, false},
                        Case{"strayed a third of a row", 200, 20, false}, Case{"strayed within the slop", 200, 15, true}}) {
    SCOPED_TRACE(c.name);
    Fill(20);
    list.TouchDown(200, 300, now);
    if (c.wander) {
      // The finger goes down by `wander` and comes straight back, so only the straying, not where
      // it lifts, can spoil the tap.
      list.TouchMove(200, 300 + c.wander, -c.wander, 10);
      list.TouchMove(200, 300, c.wander, 10);
    }
    now += c.holdMs;
    std::u16string key;
    EXPECT_EQ(list.TouchUp(200, 300, now, true, key), c.tapped);
    if (c.tapped) {
      // (300 - 108) / 60 is 3, so the tap at y 300 must report row 3's key.
      EXPECT_EQ(key, list.row((300 - 108) / 60).key);
    }
  }
}

TEST_F(ListViewTest, APictureRowIsPressedOnlyLeftOfItsPictureEdge) {
  // These rows are 68 high in the picture style.
  list.Setup(112, 480, 68, 12, 12, 108, 0x1111, 0x2222);
  list.SetViewport(0, 112, 480, 720);
  list.SetStyle(ListStyle::Pictures);
  for (int i = 0; i < 5; ++i) list.AddRow(u"\\Music\\" + std::u16string(1, char16_t(u'A' + i)), u"Album");
  list.Rebuild(false);
  // The pairs pin the edge: x 467 still presses the row and x 468 no longer does.
  for (const auto& [x, tapped] : {std::pair{20, true}, std::pair{467, true}, std::pair{468, false}, std::pair{475, false}}) {
    list.TouchDown(x, 200, now);
    now += 200;
    std::u16string key;
    EXPECT_EQ(list.TouchUp(x, 200, now, true, key), tapped) << "at x " << x;
  }
}

TEST_F(ListViewTest, SongShuffleOnASingleRowListPicksThatRow) {
  list.Setup(112, 480, 60, 12, 12, 108, 0, 0);
  list.SetViewport(0, 112, 480, 720);
  list.AddRow(u"\\Music\\only.mp3", u"only.mp3");
  list.AddShuffleRow(u"Shuffle", 1);
  list.Rebuild(false);
  ASSERT_EQ(list.row(0).key, u"sshuffle");
  // Whatever tick seeds the pick, the only normal row is the one chosen.
  for (uint32_t tick : {0u, 7u, 123457u}) {
    std::u16string chosen;
    EXPECT_EQ(list.TappedSpecial(u"sshuffle", tick, chosen), 1);
    EXPECT_EQ(chosen, u"\\Music\\only.mp3");
  }
}

TEST_F(ListViewTest, SpecialRowsStandInTheirOrderAboveTheRows) {
  list.Setup(112, 480, 60, 12, 12, 108, 0, 0);
  list.SetViewport(0, 112, 480, 720);
  list.AddRow(u"a", u"a");
  list.AddOnTheGoRow(u"On-The-Go");
  // With 2 the shuffle row is keyed "ashuffle", where 1 gave "sshuffle" in the test above.
  list.AddShuffleRow(u"Shuffle", 2);
  list.AddAllSongsRow(u"All Songs");
  // The specials come out in a fixed order whatever order they were added in: All Songs, then
  // shuffle, then On-The-Go, then the normal rows.
  list.Rebuild(false);
  ASSERT_EQ(list.rowCount(), 4);
  EXPECT_EQ(list.row(0).key, u"allsongs");
  EXPECT_EQ(list.row(1).key, u"ashuffle");
  EXPECT_EQ(list.row(2).key, u"onthego");
  EXPECT_EQ(list.row(3).key, u"a");
}

TEST_F(ListViewTest, RowsKeepTheirTextsThroughRemovalAndRefilling) {
  list.Setup(112, 480, 60, 12, 12, 108, 0, 0);
  list.SetViewport(0, 112, 480, 720);
  auto fill = [&](std::u16string_view prefix) {
    list.Clear();
    for (const char16_t* name : {u"one", u"two", u"three"})
      list.AddRow(std::u16string(prefix) + name, name, name == std::u16string_view(u"two") ? u"2:05" : u"");
    list.AddAllSongsRow(u"All Songs");
    list.Rebuild(false);
  };
  fill(u"\\A\\");
  // Row 3 is "three", behind All Songs at 0, "one" at 1 and "two" at 2.
  list.SetCurrentRow(3);
  // After this call two normal rows remain, with "three" last, so the row keyed "\A\two" is the
  // one gone. The second call finds nothing more to remove.
  ASSERT_TRUE(list.RemoveRow(u"\\A\\tw"));
  EXPECT_FALSE(list.RemoveRow(u"\\A\\tw"));
  ASSERT_EQ(list.normalRowCount(), 2);
  EXPECT_EQ(list.currentRow(), 2) << "the playing row moves up with the rows below the removed one";
  const ListRow last = list.row(2);
  EXPECT_EQ(last.key, u"\\A\\three");
  EXPECT_EQ(last.text, u"three");
  EXPECT_EQ(last.detail, u"");
  EXPECT_EQ(list.row(0).text, u"All Songs");

  fill(u"\\B\\");
  const std::u16string song = u"\\B\\Album\\01 Song.mp3";
  // The last 11 characters are "01 Song.mp3".
  list.AddRow(song, std::u16string_view(song).substr(song.size() - 11));  // shown by its file name
  list.Rebuild(false);
  // A row added after a rebuild lands after the existing ones: All Songs and three rows take 0 to
  // 3, so it is row 4.
  EXPECT_EQ(list.row(4).key, song);
  EXPECT_EQ(list.row(4).text, u"01 Song.mp3");
  ASSERT_TRUE(list.RemoveRow(song));
  // NormalRowKeys leaves out the All Songs row. Only the three rows from the refill remain, in
  // their order.
  EXPECT_EQ(list.NormalRowKeys(), (std::vector<std::u16string>{u"\\B\\one", u"\\B\\two", u"\\B\\three"}));
  EXPECT_EQ(list.normalRow(1).detail, u"2:05");
  // FindRow counts All Songs too, so "three" is row 3 while its normalRow index is 2.
  EXPECT_EQ(list.FindRow(u"\\B\\three", true), 3);
}

TEST_F(ListViewTest, ScrollingByARowRendersOnlyTheRowThatCameIntoView) {
  Fill(100);
  list.Draw(display, Drawing());
  const uint64_t first = list.renderedRows();
  // The first draw renders as many rows as the ring holds.
  EXPECT_EQ(first, static_cast<uint64_t>(list.ringSize()));
  list.TouchDown(200, 400, now);
  // A 60-pixel move is exactly one row, so only one new row enters the view.
  list.TouchMove(200, 340, 60, 10);
  list.Draw(display, Drawing());
  EXPECT_EQ(list.renderedRows(), first + 1);
  std::u16string key;
  // The touch is lifted so the list is not left held.
  list.TouchUp(200, 340, now + 500, true, key);
}

}  // namespace
}  // namespace mivo
