// The Bluetooth stacks' windows with their procedures replaced: the headset's buttons become the
// main window's commands, everything else reaches the window's own procedure, and shutdown gives
// the procedures back.
#include "RemoteFixture.h"
#include "playback/RemoteWindows.h"

namespace mivo {
namespace {

using RemoteWindowsTest = test::RemoteFixture;

// One parameterised case: the message and wParam sent to the stack window, the commands the main
// window must then receive, and the ids that must reach the window's own procedure.
struct ButtonCase {
  uint32_t message;
  uintptr_t wParam;
  std::vector<uint32_t> commands;
  std::vector<uint32_t> passedOn;
};

class AvrcpWindow : public RemoteWindowsTest, public testing::WithParamInterface<ButtonCase> {};

// A headset's play and pause both toggle; forward and backward are next and previous.
TEST_P(AvrcpWindow, TurnsPassThroughOperationsIntoCommands) {
  // Each case creates the stack window first and only then hooks it, because HookAvrcpWindow looks
  // up an existing window.
  const ButtonCase& c = GetParam();
  platform::WindowHandle window = StackWindow(std::u16string(kAvrcpWindowClass), std::u16string(kAvrcpWindowTitle));
  // Drops what the window recorded while it was created, so only the posted message is compared.
  passedOn.clear();
  RemoteWindows hooks;
  hooks.HookAvrcpWindow(WindowSetup());
  ASSERT_TRUE(hooks.AvrcpHooked());
  // The lParam of 3 comes back in the log line below.
  windows.PostMessage(window, c.message, c.wParam, 3);
  Run();
  EXPECT_EQ(commands, c.commands);
  EXPECT_EQ(passedOn, c.passedOn);
  // Each message that reaches the hook is logged in decimal. The first case gives "SCWMP:32769 196
  // 3".
  EXPECT_EQ(log.Messages().back(), "SCWMP:" + std::to_string(c.message) + " " + std::to_string(c.wParam) + " 3");
}

// Both 0xC4 and 0xC6 give 101; a different message id (0x8002) gives no command and goes on to the
// window's own procedure.
INSTANTIATE_TEST_SUITE_P(Operations, AvrcpWindow,
                         testing::Values(ButtonCase{0x8001, 0xC4, {101}, {}}, ButtonCase{0x8001, 0xC6, {101}, {}},
                                         ButtonCase{0x8001, 0xCB, {102}, {}}, ButtonCase{0x8001, 0xCC, {103}, {}},
                                         ButtonCase{0x8001, 0x44, {}, {}},  // pressed, not released: dropped
                                         ButtonCase{0x8002, 0xC4, {}, {0x8002}}));

TEST_F(RemoteWindowsTest, AHeadsetsPlayAndPauseEachFlipBetweenPlayingAndPaused) {
  platform::WindowHandle window = StackWindow(std::u16string(kAvrcpWindowClass), std::u16string(kAvrcpWindowTitle));
  RemoteWindows hooks;
  hooks.HookAvrcpWindow(WindowSetup());
  // Four presses give four identical 101s, so the hook keeps no play or pause state of its own.
  for (uintptr_t operation : {0xC4, 0xC6, 0xC4, 0xC4}) windows.PostMessage(window, kAvrcpPassThroughMessage, operation, 0);
  Run();
  EXPECT_EQ(commands, std::vector<uint32_t>({101, 101, 101, 101}));
}

class MakerWindow : public RemoteWindowsTest, public testing::WithParamInterface<ButtonCase> {};

TEST_P(MakerWindow, TakesTheFiveMessagesAroundTheOffset) {
  const ButtonCase& c = GetParam();
  // With the offset at 49176, the hooked range is 49174 to 49178: the offset minus 2 up to the
  // offset plus 2.
  settings.HTCRemoteOffset = 49176;
  // Without this setting the maker window is not hooked, as the test below shows.
  settings.HPconnectRunWMP = 1;
  platform::WindowHandle window = StackWindow(std::u16string(kMakerPluginClass), u"");
  passedOn.clear();
  RemoteWindows hooks;
  // HookAll is used here, not HookAvrcpWindow, since only HookAll reaches the maker window.
  hooks.HookAll(WindowSetup());
  ASSERT_TRUE(hooks.MakerWindowHooked());
  // Unlike the AVRCP window, only the message id selects the command; wParam and lParam are 0.
  windows.PostMessage(window, c.message, 0, 0);
  Run();
  EXPECT_EQ(commands, c.commands);
  EXPECT_EQ(passedOn, c.passedOn);
}

// 49174 next, 49175 previous, 49176 play/pause, 49177 volume up, 49178 volume down.
INSTANTIATE_TEST_SUITE_P(Messages, MakerWindow,
                         testing::Values(ButtonCase{49173, 0, {}, {49173}}, ButtonCase{49174, 0, {400}, {}},
                                         ButtonCase{49175, 0, {401}, {}}, ButtonCase{49176, 0, {402}, {}},
                                         ButtonCase{49177, 0, {403}, {}}, ButtonCase{49178, 0, {404}, {}},
                                         ButtonCase{49179, 0, {}, {49179}}));

// Same window as above, but `HPconnectRunWMP` keeps its default.
TEST_F(RemoteWindowsTest, TheMakerWindowIsLeftAloneWithoutHPconnectRunWMP) {
  StackWindow(std::u16string(kMakerPluginClass), u"");
  RemoteWindows hooks;
  hooks.HookAll(WindowSetup());
  EXPECT_FALSE(hooks.MakerWindowHooked());
  // These two failure lines are the whole log, in this order.
  EXPECT_EQ(log.Messages(), std::vector<std::string>({"SC fail:1400", "SC WMP fail:1400"}));
}

TEST_F(RemoteWindowsTest, TheStockPlayerComingUpIsHiddenAgain) {
  // Found by its class and title, so both must match the constants.
  platform::WindowHandle stock = StackWindow(std::u16string(kStockPlayerClass), std::u16string(kStockPlayerTitle));
  passedOn.clear();
  RemoteWindows hooks;
  hooks.HookAll(WindowSetup());
  EXPECT_TRUE(hooks.StockPlayerHooked());
  // Hooking alone minimizes the stock player's window.
  EXPECT_TRUE(windows.IsWindowMinimized(stock));
  // Sent, not posted, so no Run is needed. Each of the first three messages triggers a wake check
  // and a hide and goes no further; only WM_PAINT reaches the window's own procedure.
  for (uint32_t message : {platform::WM_ERASEBKGND, 0xC005u, 0xC006u, platform::WM_PAINT}) windows.SendMessage(stock, message, 0, 0);
  EXPECT_EQ(host.calls, std::vector<std::string>({"RemoteWakeCheck", "HideStockPlayer", "RemoteWakeCheck",
                                                  "HideStockPlayer", "RemoteWakeCheck", "HideStockPlayer"}));
  EXPECT_EQ(passedOn, std::vector<uint32_t>{platform::WM_PAINT});
}

TEST_F(RemoteWindowsTest, HookingAgainKeepsOneReplacementAndRestoreGivesEachWindowItsOwn) {
  platform::WindowHandle avrcp = StackWindow(std::u16string(kAvrcpWindowClass), std::u16string(kAvrcpWindowTitle));
  platform::WindowHandle stock = StackWindow(std::u16string(kStockPlayerClass), std::u16string(kStockPlayerTitle));
  RemoteWindows hooks;
  hooks.HookAvrcpWindow(WindowSetup());
  hooks.HookAll(WindowSetup());  // timer 1046 after start-up: the AVRCP window is ours already
  windows.SendMessage(avrcp, platform::WM_USER, 0, 0);
  windows.SendMessage(avrcp, kAvrcpPassThroughMessage, 0xCB, 0);
  Run();
  // One command for one press: after the second hook, the replacement does not run twice for the
  // same message.
  EXPECT_EQ(commands, std::vector<uint32_t>{102});
  // Clears the WM_USER that went on to the window, so only what arrives after Restore is checked.
  passedOn.clear();

  hooks.Restore();
  windows.SendMessage(avrcp, kAvrcpPassThroughMessage, 0xCB, 0);
  windows.SendMessage(stock, 0xC005, 0, 0);
  Run();
  EXPECT_EQ(commands, std::vector<uint32_t>{102});
  // The empty list shows that 0xC005 no longer reaches the host once hooks are restored.
  EXPECT_TRUE(host.calls.empty());
  // Their own procedures again; the stock player's window was told to close.
  EXPECT_EQ(passedOn, std::vector<uint32_t>({kAvrcpPassThroughMessage, 0xC005, platform::WM_CLOSE}));
}

TEST_F(RemoteWindowsTest, AWindowOfAnotherProcessIsHookedByItsName) {
  // A second window system on the same endpoints directory acts as another process that owns the
  // AVRCP window.
  platform::WindowSystem stack(device->Time(), platform::WindowSystemOptions{device.dir / "endpoints", nullptr});
  std::vector<uint32_t> ownerSeen;
  stack.CreateWindow(std::u16string(kAvrcpWindowClass), std::u16string(kAvrcpWindowTitle), 0,
                     [&](platform::WindowHandle, uint32_t id, uintptr_t, intptr_t) -> intptr_t {
                       ownerSeen.push_back(id);
                       return 0;
                     });
  RemoteWindows hooks;
  hooks.HookAvrcpWindow(WindowSetup());
  ASSERT_TRUE(hooks.AvrcpHooked());
  // The last log line confirms the hook succeeded through the window's name.
  EXPECT_EQ(log.Messages().back(), "SC OK");
  // The handle is looked up through this process's window system, and the posted message still
  // ends up as command 101 on the main window.
  windows.PostMessage(windows.FindWindow(kAvrcpWindowClass, kAvrcpWindowTitle), kAvrcpPassThroughMessage, 0xC4, 0);
  Run();
  EXPECT_EQ(commands, std::vector<uint32_t>{101});
  // Gives the other window system's window its own procedure back before `stack` goes out of
  // scope.
  hooks.Restore();
}

}  // namespace
}  // namespace mivo
