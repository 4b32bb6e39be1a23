/*
 * Tests the scenario script reader and the runner that plays a script against a started program.
 * The reader turns each text line into a command with a verb and up to three numbers or a text,
 * and on any bad line returns no commands and an error naming that line. The runner fixture
 * creates a main window whose procedure records the messages reaching it and passes them on to the
 * real window procedure. It then drives that window through a message pump on the device's manual
 * clock, and what the runner prints goes to a temporary file that is read back as text.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "AppTestSupport.h"
#include "app/MainWindowProcedure.h"
#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"

namespace mivo {
namespace {

TEST(ScenarioScript, ReadsEveryCommandWithDecimalAndHexNumbers) {
  ScenarioParseResult parsed = ParseScenario(
      "# start\n\nwait 1500\r\npress 10 0x14\nmove 11 21\nrelease 12 22\ntap 5 6\nkey down 0x27\nkey up 39\n"
      "post 0x8027 1 -1\ncommand 102\nshot out.png\ndump\nstall 20\nquit\n");
  ASSERT_EQ(parsed.error, "");
  std::vector<ScenarioVerb> verbs;
  for (const ScenarioCommand& command : parsed.commands) verbs.push_back(command.verb);
  using V = ScenarioVerb;
  EXPECT_EQ(verbs, (std::vector<V>{V::Wait, V::Press, V::Move, V::Release, V::Tap, V::KeyDown, V::KeyUp, V::Post,
                                   V::Command, V::Shot, V::Dump, V::Stall, V::Quit}));
  EXPECT_EQ(parsed.commands[0].first, 1500);
  EXPECT_EQ(parsed.commands[1].second, 20);
  // The key verbs put the key code in first: 0x27 here, and 39 for key up is the same code written
  // in decimal.
  EXPECT_EQ(parsed.commands[5].first, 0x27);
  EXPECT_EQ(parsed.commands[7].first, 0x8027);
  // A post's third field may be negative, unlike the numbers of wait or stall.
  EXPECT_EQ(parsed.commands[7].third, -1);
  EXPECT_EQ(parsed.commands[9].file, "out.png");
  EXPECT_EQ(parsed.commands[9].lineNumber, 12);
  EXPECT_EQ(parsed.commands[11].first, 20);
}

TEST(ScenarioScript, ReadsTheCallsAndTheBatteryOfASimulatedDevice) {
  ScenarioParseResult parsed = ParseScenario(
      "call offer 7 voice\ncall offer 0x8 data\ncall dial 9\ncall connect 7\ncall drop 4294967295\nbattery 15 1\n");
  ASSERT_EQ(parsed.error, "");
  using V = ScenarioVerb;
  struct Expected {
    V verb;
    int64_t first;
    int64_t second;
  };
  // A call offer's second field is 1 for voice and 0 for data, and verbs given a single number
  // carry 1 in second. 4294967295, the largest 32-bit value, is still accepted as a drop handle.
  const Expected expected[] = {{V::CallOffer, 7, 1},   {V::CallOffer, 8, 0},          {V::CallDial, 9, 1},
                               {V::CallConnect, 7, 1}, {V::CallDrop, 4294967295, 1}, {V::Battery, 15, 1}};
  ASSERT_EQ(parsed.commands.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(parsed.commands[i].verb, expected[i].verb) << i;
    EXPECT_EQ(parsed.commands[i].first, expected[i].first) << i;
    EXPECT_EQ(parsed.commands[i].second, expected[i].second) << i;
  }
}

TEST(ScenarioScript, RunKeepsTheRestOfItsLineForTheShell) {
  // Everything after run and the spaces that follow it, up to the line end, becomes the text. The
  // double space and the CR are dropped, while the quotes and braces stay as written.
  ScenarioParseResult parsed = ParseScenario("run  playerctl -p mivo metadata --format '{{title}} x'\r\n");
  ASSERT_EQ(parsed.error, "");
  ASSERT_EQ(parsed.commands.size(), 1u);
  EXPECT_EQ(parsed.commands[0].verb, ScenarioVerb::Run);
  EXPECT_EQ(parsed.commands[0].file, "playerctl -p mivo metadata --format '{{title}} x'");
}

TEST(ScenarioScript, NamesTheLineThatCannotBeRead) {
  for (const char* text : {"dump\njump 3\n", "dump\nwait\n", "dump\nwait -5\n", "dump\ntap 1 x\n", "dump\nkey left 3\n",
                           "dump\nshot\n", "dump\nstall -1\n", "dump\nwait 0x8000000000000000\n",
                           "dump\ncall ring 3\n", "dump\ncall offer 3\n", "dump\ncall offer 3 fax\n",
                           "dump\ncall drop 0\n", "dump\ncall drop 4294967296\n", "dump\ncall dial\n",
                           "dump\nbattery 15\n", "dump\nbattery 256 0\n", "dump\nbattery 50 -1\n",
                           "dump\nrun\n", "dump\nrun   \n"}) {
    ScenarioParseResult parsed = ParseScenario(text);
    EXPECT_TRUE(parsed.commands.empty()) << text;
    EXPECT_TRUE(parsed.error.starts_with("line 2: ")) << text << parsed.error;
  }
}

// Runs a scenario against a started program whose window records what reaches it.
class ScenarioRun : public testing::Test {
 protected:
  // Creates the main window disabled and plays the parsed script through ScenarioRunner, keeping
  // its return value in exitCode. It then destroys the window and returns everything the runner
  // printed.
  std::string Run(std::string_view script) {
    platform::WindowSystem& windows = device->Windows();
    platform::WindowHandle main = windows.CreateWindow(
        u"Mivo", u"Mivo", platform::WS_DISABLED,
        [this](platform::WindowHandle w, uint32_t id, uintptr_t wParam, intptr_t lParam) {
          // Timer and forwarded messages are left out of seen, so Find returns the first input
          // message of each kind; each record keeps the manual clock's tick at arrival.
          if (id != platform::WM_TIMER && id != platform::WM_FORWARDMSG)
            seen.push_back({id, wParam, lParam, device->Time().TickCount()});
          // Timer 1031 is counted on its own; the tests compare the count with the status clock's
          // period.
          if (id == platform::WM_TIMER && wParam == 1031) ++clockTicks;
          return MainWindowProcedure(app, hooks, w, id, wParam, lParam);
        });
    MessagePump pump(windows, device->Time(), device->ManualTime());
    pump.SetMainWindow(main);
    ScenarioParseResult parsed = ParseScenario(script);
    EXPECT_EQ(parsed.error, "");
    // The runner prints to this temporary file, which is rewound and read back byte by byte once
    // the run ends.
    std::FILE* out = std::tmpfile();
    exitCode = ScenarioRunner(app, pump, out).Run(parsed.commands);
    windows.DestroyWindow(main);
    std::rewind(out);
    std::string printed;
    for (int c; (c = std::fgetc(out)) != EOF;) printed += static_cast<char>(c);
    std::fclose(out);
    return printed;
  }
  struct Seen {
    uint32_t id;
    uintptr_t wParam;
    intptr_t lParam;
    uint32_t tick;
  };
  // Returns the first recorded message with this id, or nullptr when none arrived.
  const Seen* Find(uint32_t id) const {
    for (const Seen& s : seen)
      if (s.id == id) return &s;
    return nullptr;
  }

  test::SimulatedDevice device;
  // app is built on the simulated device and hooks records the subsystem calls made for app, so
  // these members depend on their declaration order.
  AppState app{*device};
  test::RecordingSubsystems hooks{app};
  std::vector<Seen> seen;
  int clockTicks = 0;
  // Stays -1 until Run stores the runner's result.
  int exitCode = -1;
};

TEST_F(ScenarioRun, RoutesInputToTheWindowAndMovesTheManualClock) {
  std::string printed = Run("wait 2500\npress 10 20\nrelease 10 20\nkey down 0x41\npost 0x8027 1 7\ncommand 104\n"
                            "dump\nquit\ndump\n");
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(clockTicks, 2);  // the 1000 ms status clock expired at 1000 and 2000
  const Seen* press = Find(platform::WM_LBUTTONDOWN);
  ASSERT_NE(press, nullptr);
  // The press arrives at tick 2500 because the wait before it moved the manual clock 2500 ms
  // forward.
  EXPECT_EQ(press->tick, 2500u);
  EXPECT_EQ(platform::PointParamX(press->lParam), 10);
  EXPECT_EQ(platform::PointParamY(press->lParam), 20);
  ASSERT_NE(Find(platform::WM_KEYDOWN), nullptr);
  EXPECT_EQ(Find(platform::WM_KEYDOWN)->wParam, 0x41u);
  ASSERT_NE(Find(0x8027), nullptr);
  EXPECT_EQ(Find(0x8027)->lParam, 7);
  ASSERT_NE(Find(platform::WM_COMMAND), nullptr);
  EXPECT_EQ(Find(platform::WM_COMMAND)->wParam, 104u);
  EXPECT_TRUE(hooks.Called("CloseTelephony")) << "the shutdown ran";
  // One dump: the program ended at quit.
  EXPECT_EQ(printed,
            "screen=1 queue_count=0 queue_index=0 paused=1 position=0 duration=0 volume=80 shuffle=0 repeat=0 songs=0 "
            "albums=0 sub=0 rows=0 offset=0 panel=0 overlay=0 back=0 call=0 minimized=0 display=1 shakes=0 tilts=0 "
            "sound_type=0 system_volume=4294967295 gl=1 flow=0 current=\n");
}

TEST_F(ScenarioRun, RunHandsItsCommandToTheShell) {
  Run("run echo one two\nquit\n");
  // The run command's text reaches the device shell unchanged, as a single command.
  EXPECT_EQ(device.Shell().commands, std::vector<std::string>{"echo one two"});
}

TEST_F(ScenarioRun, AScenarioWithoutQuitClosesTheProgramAtItsEnd) {
  Run("wait 10\n");
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(hooks.Called("CloseTelephony")) << "the shutdown ran";
  // When the script ends without quit, the runner closes the main window itself.
  ASSERT_NE(Find(platform::WM_CLOSE), nullptr);
}

}  // namespace
}  // namespace mivo
