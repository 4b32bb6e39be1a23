// Screen state 5 entered and left as the layout turns, on a running main window.
#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "app/DisplayRotation.h"
#include "app/ScenarioScript.h"
#include "app/StateDump.h"
#include "common/TimerIds.h"
#include "library/AlbumArt.h"

namespace mivo {
namespace {

// Fixture with five album folders. The queue's current entry lies in folder C, Now Playing is
// shown and the album flow is allowed.
class AlbumFlowEntry : public test::MainWindowFixture {
 protected:
  AlbumFlowEntry() {
    // Five albums, the third one playing, on the Now Playing screen.
    for (const char16_t* folder : {u"\\Music\\A", u"\\Music\\B", u"\\Music\\C", u"\\Music\\D", u"\\Music\\E"}) {
      app.library.AlbumFolders.push_back({folder});
    }
    // Recording is off while the flow is assigned and the queue is set, so calls starts empty for
    // each test.
    hooks.recording = false;
    hooks.AssignAlbumFlow();
    // Index 0 points into folder C, so the flow is expected to centre on album 3. Index 1, in
    // folder D, gives album 4.
    app.playback.queue.entries = {{u"\\Music\\C\\1.mp3"}, {u"\\Music\\D\\1.mp3"}};
    app.playback.queue.currentIndex = 0;
    app.screen.screen = ScreenState::NowPlaying;
    // Zero lets a sideways turn open the flow. One of the tests sets it to 1 to block the flow.
    app.settings.NoAlbumFlow = 0;
  }
};

// A turn from upright to 90 on Now Playing switches the screen, the layout and the drawing
// together, and centres the flow on the playing album.
TEST_F(AlbumFlowEntry, TurningSidewaysOnNowPlayingOpensTheFlowAtThePlayingAlbum) {
  hooks.MoveLayoutRotation(kRotation90);
  EXPECT_EQ(app.screen.screen, ScreenState::AlbumFlow);
  EXPECT_EQ(app.screen.layoutRotation, kRotation90);
  EXPECT_EQ(app.presentation.display.rotation(), kRotation90) << "the drawing turns with the layout";
  EXPECT_EQ(app.presentation.albumFlow.flow.current, 3);
  EXPECT_NE(StateDumpLine(app).find(" flow=3 "), std::string::npos);
  // Timer 1040: two steps 45 ms apart; the first fills the centre's and its neighbours' art.
  hooks.recording = true;
  // Within 45 ms only the first of the two opening steps has run, and calls shows it.
  Run(45);
  EXPECT_EQ(calls, (std::vector<std::string>{"AlbumFlowOpening"}));
  hooks.recording = false;
  // Running the step directly with false leaves albums 2, 3 and 4 (the centre and its neighbours)
  // with cached art, and album 5 without.
  hooks.AlbumFlowOpening(false);
  for (int album : {2, 3, 4}) EXPECT_NE(ArtCachedOf(app.library.AlbumTable[static_cast<size_t>(album)]), 0) << album;
  EXPECT_EQ(ArtCachedOf(app.library.AlbumTable[5]), 0);
}

// Leaving the flow by turning upright must stop the art worker and the opening timer.
TEST_F(AlbumFlowEntry, TurningUprightInTheFlowGoesBackToNowPlaying) {
  hooks.MoveLayoutRotation(kRotation270);
  ASSERT_EQ(app.screen.screen, ScreenState::AlbumFlow);
  hooks.MoveLayoutRotation(kRotationUpright);
  EXPECT_EQ(app.screen.screen, ScreenState::NowPlaying);
  EXPECT_EQ(app.presentation.display.rotation(), kRotationUpright);
  EXPECT_TRUE(app.workers.albumArtPass.AbortRequested()) << "the album art worker stops its pass";
  hooks.recording = true;
  // Running 200 ms is well past both 45 ms steps, so an empty calls shows the opening timer no
  // longer fires.
  Run(200);
  EXPECT_TRUE(calls.empty()) << "no opening step after the flow was left";
}

// Three turns that must not open the flow: one with NoAlbumFlow set, one from the Albums screen,
// and one sideways turn made while already sideways.
TEST_F(AlbumFlowEntry, TheFlowIsNotEnteredWhileNoAlbumFlowIsSetOrFromAnotherScreen) {
  app.settings.NoAlbumFlow = 1;
  hooks.MoveLayoutRotation(kRotation90);
  EXPECT_EQ(app.screen.screen, ScreenState::NowPlaying);
  // The layout is turned upright first, so the Albums case starts from upright like the first
  // case.
  hooks.MoveLayoutRotation(kRotationUpright);
  app.settings.NoAlbumFlow = 0;
  app.screen.screen = ScreenState::Albums;
  hooks.MoveLayoutRotation(kRotation90);
  EXPECT_EQ(app.screen.screen, ScreenState::Albums);
  // Sideways to sideways is no turn from upright.
  app.screen.screen = ScreenState::NowPlaying;
  // The layout is still at 90 from the Albums case, so this 270 turn does not come from upright.
  hooks.MoveLayoutRotation(kRotation270);
  EXPECT_EQ(app.screen.screen, ScreenState::NowPlaying);
}

// The flow follows the queue: moving to index 1 (folder D) and redrawing shifts the centre from 3
// to 4.
TEST_F(AlbumFlowEntry, PlaybackMovingOnMovesTheFlowAlong) {
  hooks.MoveLayoutRotation(kRotation90);
  ASSERT_EQ(app.presentation.albumFlow.flow.current, 3);
  app.playback.queue.currentIndex = 1;
  hooks.RedrawScreen();
  EXPECT_EQ(app.presentation.albumFlow.flow.current, 4);
}

// The system turning the display (the scenario's `rotate`, the desktop window's turn) arrives as its
// setting-change notice; without the accelerometer the layout follows 500 ms later.
TEST_F(AlbumFlowEntry, TheDesktopWindowsTurnTurnsTheSystemsDisplay) {
  // Zero lets the system's rotation reach the layout.
  app.settings.IgnoreScreenRotation = 0;
  hooks.recording = true;
  // The toggle turns the system display from upright to 90 at once. 500 ms later the layout
  // follows with code 1.
  Post(platform::kMessageTurnDisplay, platform::kTurnDisplayToggle);
  EXPECT_EQ(app.presentation.screenOutput->QueryOrientation(), kRotation90);
  Run(500);
  EXPECT_EQ(calls, (std::vector<std::string>{"MoveLayoutRotation 1"}));
  // Asking for 90 while already at 90 adds no layout move.
  Post(platform::kMessageTurnDisplay, kRotation90);
  Run(500);
  EXPECT_EQ(calls.size(), 1u) << "already turned that way";
  // A second toggle goes back to upright, and the layout follows with code 0.
  Post(platform::kMessageTurnDisplay, platform::kTurnDisplayToggle);
  Run(500);
  EXPECT_EQ(calls.back(), "MoveLayoutRotation 0");
  // Code 3 is refused here, just as the scenario parser refuses it.
  EXPECT_FALSE(TurnSystemDisplay(app, 3));
}

TEST(AlbumFlowScenario, RotateTakesTheFourRotationCodes) {
  ScenarioParseResult parsed = ParseScenario("rotate 1\nrotate 0\nrotate 2\nrotate 4\n");
  ASSERT_EQ(parsed.error, "");
  ASSERT_EQ(parsed.commands.size(), 4u);
  EXPECT_EQ(parsed.commands[0].verb, ScenarioVerb::Rotate);
  EXPECT_EQ(parsed.commands[3].first, 4);
  for (const char* text : {"dump\nrotate 3\n", "dump\nrotate\n", "dump\nrotate 1 2\n"}) {
    EXPECT_TRUE(ParseScenario(text).error.starts_with("line 2: ")) << text;
  }
}

// In the dump line, gl= and flow= come before current=, and the flag after gl= says whether the
// flow draws with OpenGL.
TEST_F(AlbumFlowEntry, TheDumpTellsTheRendererAndTheCentreBeforeTheCurrentSong) {
  const std::string line = StateDumpLine(app);
  const size_t gl = line.find(" gl="), flow = line.find(" flow="), current = line.find(" current=");
  ASSERT_NE(gl, std::string::npos);
  ASSERT_NE(flow, std::string::npos);
  EXPECT_LT(flow, current);
  EXPECT_LT(gl, current);
  const char expected = FlowDrawsWithOpenGl(app.presentation) ? '1' : '0';
  // gl + 4 steps over the four characters of " gl=" and lands on the 0 or 1 flag.
  EXPECT_EQ(line[gl + 4], expected);
}

}  // namespace
}  // namespace mivo
