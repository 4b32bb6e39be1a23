#include "ui/AlbumFlowScreen.h"

#include <gtest/gtest.h>

#include "FlowFixtures.h"
#include "pixels/SurfaceFixtures.h"
#include "platform/TextRenderer.h"

namespace mivo {
namespace {

// The flow screen on the landscape screen of a 480 × 800 phone turned a quarter (800 × 480 in
// layout coordinates): strips of 202 at either end, a move for a third of the width (266 pixels).
class AlbumFlowScreenTest : public testing::Test {
 protected:
  AlbumFlowScreenTest() : layout(ComputeLayout(1, 480, 800, false)), fonts(MakeProgramFonts(1)) {
    display = test::MakeDisplay(480, 800, kRgb565, kRotation90);
    display.SetPresenter([this](const Display&) { return ++presented > 0; });
    host.songs = {{u"\\M\\Ae\\1.mp3", {u"One", 1, 61}}, {u"\\M\\Ae\\2.mp3", {u"Two", 2, 62}},
                  {u"\\M\\Ae\\3.mp3", {u"Three", 3, 63}}};
    AlbumFlowContext context = Context();
    OpenAlbumFlowScreen(screen, context, 5, nullptr, 0);
  }
  AlbumFlowContext Context() { return {display, library, layout, gl, clock, host}; }
  void Drag(int fromX, int toX, bool slow = true) {
    AlbumFlowContext context = Context();
    EXPECT_TRUE(FlowPress(screen, context, fromX, 240));
    FlowMove(screen, context, (fromX + toX) / 2, 240);
    FlowMove(screen, context, toX, 240);
    FlowRelease(screen, context, toX, 240, slow);
  }
  void Tap(int x, int y) {
    AlbumFlowContext context = Context();
    FlowPress(screen, context, x, y);
    FlowRelease(screen, context, x, y, true);
  }
  void Draw() {
    AlbumFlowContext context = Context();
    TextDrawing drawing{renderer, display.pixelFormat()};
    DrawAlbumFlowScreen(screen, context, FlowText{drawing, fonts}, screen.flow.followedAlbum);
  }

  platform::ManualClock clock;
  Layout layout;
  ProgramFonts fonts;
  platform::TextRenderer renderer;
  Display display;
  int presented = 0;
  LibraryState library = test::FlowLibrary(9, 324);
  AlbumFlowGl gl;
  test::RecordingFlowHost host{display, clock};
  AlbumFlowScreenState screen;
};

TEST_F(AlbumFlowScreenTest, PressesHitTheStripsTheOpenListAndTheFlowInThatOrder) {
  AlbumFlowContext context = Context();
  EXPECT_EQ(FlowHitTest(screen, context, 0, 240), FlowArea::kLeftStrip);
  EXPECT_EQ(FlowHitTest(screen, context, 201, 450), FlowArea::kLeftStrip);
  EXPECT_EQ(FlowHitTest(screen, context, 202, 450), FlowArea::kFlow);
  EXPECT_EQ(FlowHitTest(screen, context, 598, 450), FlowArea::kRightStrip);
  Tap(400, 240);
  ASSERT_EQ(screen.list.album, 5);
  EXPECT_EQ(FlowHitTest(screen, context, 400, 450), FlowArea::kSongList);
  EXPECT_EQ(FlowHitTest(screen, context, 100, 450), FlowArea::kLeftStrip);
  EXPECT_EQ(FlowHitTest(screen, context, 400, 240), FlowArea::kFlow);
}

// A drag to the left by a quarter of a move or more brings the next album; less springs back; a
// flicked release needs only a twentieth.
TEST_F(AlbumFlowScreenTest, ADragToTheLeftMovesToTheNextAlbum) {
  struct Case {
    int toX;
    bool slow;
    int current;
  };
  const Case cases[] = {{400 - 70, true, 6}, {400 - 60, true, 5}, {400 + 70, true, 4},
                        {400 - 20, false, 6}, {400 - 10, false, 5}};
  for (const Case& c : cases) {
    screen.flow.current = 5;
    Drag(400, c.toX, c.slow);
    EXPECT_EQ(screen.flow.current, c.current) << c.toX << (c.slow ? " slow" : " flicked");
    EXPECT_EQ(screen.flow.drag, 0);
    EXPECT_EQ(screen.pressed, FlowArea::kNone);
  }
}

TEST_F(AlbumFlowScreenTest, TheDragFollowsTheFingerInThirdsOfTheWidth) {
  AlbumFlowContext context = Context();
  FlowPress(screen, context, 400, 240);
  FlowMove(screen, context, 400 - 133, 240);
  EXPECT_NEAR(screen.flow.drag, -0.5f, 0.01f);
  FlowMove(screen, context, 799, 240);
  EXPECT_EQ(screen.flow.drag, 1.0f) << "never more than a full move";
}

TEST_F(AlbumFlowScreenTest, TheStripsMoveWhenReleasedInThem) {
  Tap(50, 240);
  EXPECT_EQ(screen.flow.current, 4);
  Tap(750, 240);
  Tap(750, 100);
  EXPECT_EQ(screen.flow.current, 6);
  AlbumFlowContext context = Context();
  EXPECT_FALSE(FlowPress(screen, context, 50, 240)) << "a strip does not follow the finger";
  FlowRelease(screen, context, 400, 240, true);
  EXPECT_EQ(screen.flow.current, 6) << "released outside the strip";
}

// Tapping the centre cover opens its songs below it; a tap on a row plays that song; tapping the
// cover again closes the list, and so does a move.
TEST_F(AlbumFlowScreenTest, TheCentreCoverOpensItsSongList) {
  AlbumFlowContext context = Context();
  const FlowBox cover = CentreCoverBox(screen.flow, context);
  EXPECT_EQ(cover, (FlowBox{246, 83, 554, 397}));
  Tap(300, 200);
  EXPECT_EQ(host.events, (std::vector<std::string>{"songs 5"}));
  const FlowBox list = SongListBox(screen.flow, context);
  EXPECT_EQ(list, (FlowBox{202, 397, 598, 480}));
  Tap(400, 397 + 5);
  EXPECT_EQ(host.events.back(), "play 5 0");
  Tap(400, 397 + 61);
  EXPECT_EQ(host.events.back(), "play 5 1");
  Draw();
  int lit = 0;  // the rows' white text below the cover
  for (int y = list.top; y < list.bottom; ++y) {
    for (int x = list.left; x < list.right; ++x) lit += (display.LogicalPixel(x, y) >> 11) >= 24 ? 1 : 0;
  }
  EXPECT_GT(lit, 0);
  Tap(300, 200);
  EXPECT_EQ(screen.list.album, 0);
  Tap(300, 200);
  ASSERT_EQ(screen.list.album, 5);
  Drag(400, 300);
  Draw();
  EXPECT_EQ(screen.list.album, 0) << "the centre changed";
}

// The song list scrolls with the finger and, flicked, glides with the main window's inertia steps
// until it rests at its end; a row drag or a slow release does not make it glide.
TEST_F(AlbumFlowScreenTest, TheSongListScrollsAndGlides) {
  host.songs.resize(8, host.songs[0]);
  Tap(300, 200);
  AlbumFlowContext context = Context();
  EXPECT_TRUE(FlowPress(screen, context, 400, 470));
  FlowMove(screen, context, 400, 440);
  EXPECT_EQ(screen.list.scroll, 30);
  FlowRelease(screen, context, 400, 430, true);
  EXPECT_FALSE(FlowFlick(screen, context, 120)) << "a slow release rests";
  EXPECT_EQ(screen.list.scroll, 30);
  EXPECT_TRUE(FlowPress(screen, context, 400, 470));
  FlowMove(screen, context, 400, 440);
  FlowRelease(screen, context, 400, 430, false);
  EXPECT_EQ(screen.list.scroll, 60);
  EXPECT_TRUE(FlowFlick(screen, context, 120));
  EXPECT_EQ(screen.list.scroll, 60 + 120);
  EXPECT_TRUE(FlowFlick(screen, context, 1000));
  const int rows = 8 * 60, shown = 480 - 397;
  EXPECT_EQ(screen.list.scroll, rows - shown) << "it stops at the end";
  Drag(400, 380, false);
  EXPECT_FALSE(FlowFlick(screen, context, 120)) << "a flicked row does not scroll the list";
}

// The song bar's pictures, each a colour of its own; the bar is 84 high under the 32-high status bar.
class AlbumFlowSongBarTest : public AlbumFlowScreenTest {
 protected:
  static constexpr uint16_t kPlayColour = 0x07E0, kPauseColour = 0xF81F, kInfoColour = 0x001F;
  AlbumFlowSongBarTest() {
    AlbumFlowContext context = Context();
    LayOutFlowSongBar(screen, context, Look());
  }
  FlowBarLook Look() const { return {strip, play, pause, info, 84}; }
  void DrawBar(bool paused) {
    Draw();
    AlbumFlowContext context = Context();
    TextDrawing drawing{renderer, display.pixelFormat()};
    DrawFlowSongBar(screen, context, FlowText{drawing, fonts}, Look(),
                    FlowBarSong{{u"Title", u"Artist", u"Album"}, paused});
  }
  int LitPixels(const ScreenRect& box) {
    int lit = 0;
    for (int y = box.top; y < box.bottom; ++y) {
      for (int x = box.left; x < box.right; ++x) {
        const uint16_t p = display.LogicalPixel(x, y);
        lit += (p >> 11) >= 24 && ((p >> 5) & 0x3F) >= 48 && (p & 0x1F) >= 24 ? 1 : 0;
      }
    }
    return lit;
  }

  Surface strip = test::SolidSurface(1, 84, 0x0010);
  Surface play = test::SolidSurface(32, 32, kPlayColour);
  Surface pause = test::SolidSurface(32, 32, kPauseColour);
  Surface info = test::SolidSurface(32, 32, kInfoColour);
};

// The strips come first, so the buttons stand just inside them (202 wide here): Play/Pause at the
// left end of the band between the strips, the information button at its right end.
TEST_F(AlbumFlowSongBarTest, PressesHitTheStripsBeforeTheBarsButtons) {
  const FlowBarGeometry& bar = screen.bar.geometry();
  EXPECT_EQ(bar.bar, (ScreenRect{0, 32, 800, 116}));
  EXPECT_EQ(bar.playPause, (ScreenRect{206, 58, 238, 90}));
  EXPECT_EQ(bar.info, (ScreenRect{562, 58, 594, 90}));
  struct Case {
    int x, y;
    FlowArea area;
  };
  const Case cases[] = {{206, 58, FlowArea::kPlayPause}, {237, 89, FlowArea::kPlayPause}, {238, 74, FlowArea::kFlow},
                        {220, 90, FlowArea::kFlow},      {562, 74, FlowArea::kInfo},      {593, 89, FlowArea::kInfo},
                        {201, 74, FlowArea::kLeftStrip}, {598, 74, FlowArea::kRightStrip}, {400, 74, FlowArea::kFlow}};
  AlbumFlowContext context = Context();
  for (const Case& c : cases) EXPECT_EQ(FlowHitTest(screen, context, c.x, c.y), c.area) << c.x << "," << c.y;
  Tap(300, 200);  // the centre album's songs open below the cover, away from the bar
  ASSERT_EQ(screen.list.album, 5);
  for (const Case& c : cases) EXPECT_EQ(FlowHitTest(screen, context, c.x, c.y), c.area) << c.x << "," << c.y;
}

// A button acts when the finger lifts on it: Play/Pause asks the player, the information button
// opens the centre album's songs and closes them again. Neither follows the finger.
TEST_F(AlbumFlowSongBarTest, TheButtonsActWhenReleasedOnThem) {
  AlbumFlowContext context = Context();
  EXPECT_FALSE(FlowPress(screen, context, 220, 74));
  FlowRelease(screen, context, 300, 74, true);
  EXPECT_TRUE(host.events.empty()) << "released off the button";
  Tap(220, 74);
  EXPECT_EQ(host.events, (std::vector<std::string>{"play or pause"}));
  EXPECT_EQ(screen.flow.current, 5);
  Tap(578, 74);
  EXPECT_EQ(screen.list.album, 5);
  EXPECT_EQ(host.events.back(), "songs 5");
  Tap(578, 74);
  EXPECT_EQ(screen.list.album, 0);
}

// Drawn over the flow: Pause while a song plays, Play while paused, the information button, and the
// song's lines in white between them (the covers under the bar are darkened by its background).
TEST_F(AlbumFlowSongBarTest, TheBarAndItsButtonsStandOverTheFlow) {
  const FlowBarGeometry bar = screen.bar.geometry();
  DrawBar(false);
  EXPECT_EQ(display.LogicalPixel(222, 74), kPauseColour);
  EXPECT_EQ(display.LogicalPixel(578, 74), kInfoColour);
  EXPECT_GT(LitPixels({bar.textX, bar.bar.top, bar.textX + bar.textRoom, bar.bar.bottom}), 0);
  EXPECT_EQ(LitPixels({0, bar.bar.top, bar.playPause.left, bar.bar.bottom}), 0) << "the lines stay between the buttons";
  EXPECT_EQ(LitPixels({bar.info.right, bar.bar.top, 800, bar.bar.bottom}), 0);
  DrawBar(true);
  EXPECT_EQ(display.LogicalPixel(222, 74), kPlayColour);
}

TEST_F(AlbumFlowScreenTest, TheOpeningGetsTheArtOfTheCentreAndItsNeighbours) {
  library = test::FlowLibrary(9, 324, false);
  AlbumFlowContext context = Context();
  AlbumFlowOpeningStep(screen, context);
  EXPECT_EQ(host.cached, (std::vector<int>{5, 4, 6}));
}

// Both renderers put the centre cover at the same place: the flat facing cover is the size the
// three-dimensional one takes on the screen, within a few pixels.
TEST_F(AlbumFlowScreenTest, BothRenderersPlaceTheCentreCoverAlike) {
  std::vector<test::GlCall> calls;
  AlbumFlowContext flat = Context();
  const FlowBox flatBox = CentreCoverBox(screen.flow, flat);
  ASSERT_TRUE(gl.InitGL(std::make_unique<test::RecordingGles>(calls), 480, 800, kRgb565));
  const FlowBox glBox = CentreCoverBox(screen.flow, Context());
  EXPECT_NEAR(flatBox.left, glBox.left, 6);
  EXPECT_NEAR(flatBox.right, glBox.right, 6);
  EXPECT_NEAR(flatBox.top, glBox.top, 6);
  EXPECT_NEAR(flatBox.bottom, glBox.bottom, 6);
}

}  // namespace
}  // namespace mivo
