// The start-up decision of the remote control, the Broadcom dummy window, and the dummy core that
// the plug-ins are handed.
#include "RemoteFixture.h"
#include "common/TimerIds.h"
#include "platform/Text.h"
#include "playback/BroadcomWindow.h"
#include "playback/DummyCore.h"

namespace mivo {
namespace {

using RemoteControlTest = test::RemoteFixture;

// The first eight fields describe the device and its settings; the last three are what
// StartRemoteControl is expected to bring up.
struct DecisionCase {
  const char* name;
  uint8_t bluetooth;
  uint8_t headset;
  uint8_t hpConnect;
  bool desktop;
  bool microsoftStack;
  bool makerDevice;
  bool otherStackFile;
  // What came up:
  bool pluginsLoaded;
  bool avrcpHooked;
  bool broadcomWindow;
};

class Decision : public RemoteControlTest, public testing::WithParamInterface<DecisionCase> {};

TEST_P(Decision, BringsUpThePathOfTheStackThatIsThere) {
  const DecisionCase& c = GetParam();
  device->MutableProperties().desktop = c.desktop;
  settings.HPconnectRunWMP = c.hpConnect;
  // The Microsoft stack's key is deleted for the one case without that stack.
  if (!c.microsoftStack) device->Reg().DeleteKey(platform::RegistryRoot::LocalMachine, kMicrosoftBluetoothKey);
  if (c.otherStackFile) {
    device->Files().CreateDirectory(u"\\windows");
    // The directory is created first, so the marker file can be written into it.
    device->Files().ReplaceFile(kOtherStackMarkerFile, std::string_view("MZ"));
  }
  // Every case registers an AVRCP plug-in and opens the stack's window, so only the device fields
  // decide what comes up.
  RegisterPlugin(u"{1}", u"AVRCP", platform::text::FromUtf8(MIVO_RECORDING_PLUGIN));
  StackWindow(std::u16string(kAvrcpWindowClass), std::u16string(kAvrcpWindowTitle));

  RemoteControlState remote;
  StartRemoteControl(remote, Setup(c.makerDevice), c.bluetooth, c.headset);
  // The first log line always records the two values passed in, whatever is then decided.
  EXPECT_EQ(log.Messages().front(), "BT=" + std::to_string(c.bluetooth) + " BTHd=" + std::to_string(c.headset));
  EXPECT_EQ(remote.plugins.Count() > 0, c.pluginsLoaded);
  EXPECT_EQ(remote.windows.AvrcpHooked(), c.avrcpHooked);
  EXPECT_EQ(remote.broadcom.Handle() != 0, c.broadcomWindow);
  // The full hooking sequence follows on the maker's devices.
  EXPECT_EQ(windows.KillTimer(main, kTimerHookRemoteWindows), c.avrcpHooked);
  // Releases the loaded plug-in before the fixture ends.
  ReleaseRemotePlugins(remote);
}

// Traced: with a headset and Bluetooth, plug-ins load. A headset of 0 brings nothing, and
// Bluetooth at 0 brings nothing unless HPconnectRunWMP is 1. A maker's device also hooks, unless
// the other stack's file exists. Without the Microsoft key only the Broadcom window comes up, and
// a desktop loads plug-ins with all values zero.
INSTANTIATE_TEST_SUITE_P(
    Devices, Decision,
    testing::Values(DecisionCase{"HeadsetAndBluetooth", 4, 8, 0, false, true, false, false, true, false, false},
                    DecisionCase{"NoHeadset", 4, 0, 0, false, true, false, false, false, false, false},
                    DecisionCase{"BluetoothOff", 0, 6, 0, false, true, false, false, false, false, false},
                    DecisionCase{"BluetoothOffButHPconnect", 0, 6, 1, false, true, false, false, true, false, false},
                    DecisionCase{"MakersDevice", 4, 9, 0, false, true, true, false, true, true, false},
                    DecisionCase{"MakersDeviceWithBthci", 4, 9, 0, false, true, true, true, true, false, false},
                    DecisionCase{"OtherStack", 4, 8, 0, false, false, true, false, false, false, true},
                    DecisionCase{"Desktop", 0, 0, 0, true, true, false, false, true, false, false}),
    [](const testing::TestParamInfo<DecisionCase>& info) { return std::string(info.param.name); });

struct BroadcomCase {
  uintptr_t wParam;
  std::vector<uint32_t> commands;
};

class BroadcomButtons : public RemoteControlTest, public testing::WithParamInterface<BroadcomCase> {};

TEST_P(BroadcomButtons, BecomeCommandsToTheMivoWindow) {
  BroadcomWindow broadcom;
  // Create makes a disabled window findable by the Broadcom class and title, and commands are
  // posted to it by that name.
  ASSERT_TRUE(broadcom.Create(windows, device->Time()));
  platform::WindowHandle byName = windows.FindWindow(kBroadcomWindowClass, kBroadcomWindowTitle);
  EXPECT_EQ(byName, broadcom.Handle());
  EXPECT_FALSE(windows.IsWindowEnabled(byName));
  windows.PostMessage(byName, kBroadcomCommandMessage, GetParam().wParam, 0);
  Run();
  EXPECT_EQ(commands, GetParam().commands);
}

// Traced: wParam 1 and 2 post 101, 6 posts 102 and 7 posts 103; 3 and 0 post nothing.
INSTANTIATE_TEST_SUITE_P(Buttons, BroadcomButtons,
                         testing::Values(BroadcomCase{1, {101}}, BroadcomCase{2, {101}}, BroadcomCase{6, {102}},
                                         BroadcomCase{7, {103}}, BroadcomCase{3, {}}, BroadcomCase{0, {}}));

TEST_F(RemoteControlTest, ClosingTheBroadcomWindowEndsTheProgram) {
  BroadcomWindow broadcom;
  ASSERT_TRUE(broadcom.Create(windows, device->Time()));
  windows.PostMessage(broadcom.Handle(), platform::WM_CLOSE, 0, 0);
  // RunPending returns false on reaching the quit message, and the window's handle is cleared.
  EXPECT_FALSE(windows.RunPending());  // stopped at the quit message
  EXPECT_EQ(broadcom.Handle(), 0u);
}

TEST_F(RemoteControlTest, AnEarlierBroadcomWindowMakesRoomForTheNewOne) {
  std::vector<uint32_t> oldSeen;
  windows.CreateWindow(std::u16string(kBroadcomWindowClass), std::u16string(kBroadcomWindowTitle), 0,
                       [&](platform::WindowHandle, uint32_t id, uintptr_t, intptr_t) -> intptr_t {
                         oldSeen.push_back(id);
                         return 0;
                       });
  const uint32_t before = device->Time().TickCount();
  BroadcomWindow broadcom;
  ASSERT_TRUE(broadcom.Create(windows, device->Time()));
  // Displacing the earlier window costs exactly 100 ms of simulated clock, and that window's last
  // message is WM_DESTROY.
  EXPECT_EQ(device->Time().TickCount() - before, 100u);
  EXPECT_EQ(oldSeen.back(), platform::WM_DESTROY);
  EXPECT_EQ(windows.FindWindow(kBroadcomWindowClass, kBroadcomWindowTitle), broadcom.Handle());
}

TEST_F(RemoteControlTest, GivingTheBroadcomWindowUpAtShutdownDoesNotEndTheProgramAgain) {
  {
    // Destroyed at the end of this scope. The later RunPending returns true, so no quit message
    // was posted.
    BroadcomWindow released;
    ASSERT_TRUE(released.Create(windows, device->Time()));
  }
  EXPECT_EQ(windows.FindWindow(kBroadcomWindowClass, kBroadcomWindowTitle), 0u);
  EXPECT_TRUE(windows.RunPending());
}

// ---- The dummy core ----

class Listener final : public plugin::PlayerEvents {
 public:
  void PlayStateChange(int32_t state) override { heard.push_back("PlayState " + std::to_string(state)); }
  void MediaChange() override { heard.push_back("Media"); }
  // Only the new position is recorded, truncated to whole seconds.
  void PositionChange(double, double to) override { heard.push_back("Position " + std::to_string(int(to))); }
  void VolumeChange(int32_t volume) override { heard.push_back("Volume " + std::to_string(volume)); }
  std::vector<std::string> heard;
};

TEST_F(RemoteControlTest, TheCoresLateBoundEntriesAreLoggedAndDispatched) {
  DummyCore core(windows, device->Time());
  int32_t id = 0;
  // Only "get_controls" is known by name here; "play" is refused with kMemberNotFound.
  EXPECT_EQ(core.GetIDsOfNames(u"get_controls", &id), plugin::kOk);
  EXPECT_EQ(id, kDispatchGetControls);
  EXPECT_EQ(core.GetIDsOfNames(u"play", &id), plugin::kMemberNotFound);

  void* object = nullptr;
  // An object-out argument receives the controls pointer, the same pointer get_controls returns.
  plugin::DispatchArgument out{plugin::DispatchArgument::Type::ObjectOut, &object};
  EXPECT_EQ(core.Invoke(kDispatchGetControls, &out, 1), plugin::kOk);
  plugin::Controls* controls = nullptr;
  core.get_controls(&controls);
  EXPECT_EQ(object, controls);
  EXPECT_EQ(core.Invoke(kDispatchGetCurrentPlaylist, &out, 1), plugin::kOk);
  EXPECT_EQ(core.Invoke(kDispatchClose, nullptr, 0), plugin::kOk);
  // The known id with the wrong count of arguments gives kBadParamCount, and it is still logged.
  EXPECT_EQ(core.Invoke(kDispatchGetControls, &out, 0), plugin::kBadParamCount);
  EXPECT_EQ(core.Invoke(7, nullptr, 0), plugin::kMemberNotFound);
  // One log line per Invoke, including the refused ones. The ids show kDispatchGetControls as 2,
  // kDispatchGetCurrentPlaylist as 3 and kDispatchClose as 1.
  EXPECT_EQ(log.Messages(), std::vector<std::string>({"Invoke ID: 2, 1 params", "Invoke ID: 3, 1 params",
                                                      "Invoke ID: 1, 0 params", "Invoke ID: 2, 0 params",
                                                      "Invoke ID: 7, 0 params"}));
}

TEST_F(RemoteControlTest, TheCoreAnswersFromItsViewAndTellsItsListenersWhatChanged) {
  DummyCore core(windows, device->Time());
  Listener listener;
  core.Advise(&listener);
  NowPlayingView view;
  view.playState = plugin::kPlayStatePlaying;
  view.title = u"Song";
  view.artist = u"Band";
  view.path = u"\\Music\\Band\\Song.mp3";
  view.durationSeconds = 200;
  view.positionSeconds = 10;
  view.positionTick = device->Time().TickCount();
  view.volume = 80;
  core.Update(view);
  // The first Update reports media, play state and volume, but no position change.
  EXPECT_EQ(listener.heard, std::vector<std::string>({"Media", "PlayState 3", "Volume 80"}));

  plugin::Media* media = nullptr;
  core.get_currentMedia(&media);
  std::u16string text;
  media->getItemInfo(plugin::kItemArtist, &text);
  EXPECT_EQ(text, u"Band");
  device->ManualTime()->Advance(1500);
  plugin::Controls* controls = nullptr;
  core.get_controls(&controls);
  double position = 0;
  // Playing, so the position is 10 s plus the 1500 ms since positionTick, which gives 11.5.
  controls->get_currentPosition(&position);
  EXPECT_DOUBLE_EQ(position, 11.5);  // runs on while playing

  listener.heard.clear();
  view.positionSeconds = 120;  // a seek
  view.positionTick = device->Time().TickCount();
  core.Update(view);
  view.playState = plugin::kPlayStatePaused;
  core.Update(view);
  // Each later Update reports only what changed: the moved position, then the new play state.
  EXPECT_EQ(listener.heard, std::vector<std::string>({"Position 120", "PlayState 2"}));
  core.Unadvise(&listener);
  view.title = u"Other";
  core.Update(view);
  // After Unadvise the title change reaches no one, so the list keeps its two entries.
  EXPECT_EQ(listener.heard.size(), 2u);
}

TEST_F(RemoteControlTest, TheViewIsWhatThePlayerPublished) {
  playback.queue.entries = {{u"\\Music\\a.mp3"}, {u"\\Music\\b.mp3"}};
  playback.queue.currentIndex = 1;
  playback.durationSeconds = 180;
  playback.positionSeconds = 42;
  settings.MusicVolume = 55;
  // With no current song present the view reads as stopped with an empty path, while the volume
  // still comes from MusicVolume.
  NowPlayingView stopped = ReadNowPlayingView(playback, settings, device->Reg(), device->Files(), 0);
  EXPECT_EQ(stopped.playState, plugin::kPlayStateStopped);
  EXPECT_TRUE(stopped.path.empty());
  EXPECT_EQ(stopped.volume, 55u);

  playback.currentSongPresent = true;
  platform::RegistryKey key = device.SettingsKey();
  // A Status of 1 is expected to read as paused.
  key.SetDword(u"Status", 1);
  key.SetString(u"CurrentTitle", u"B");
  key.SetString(u"CurrentAlbum", u"\\Music\\folder.jpg");
  NowPlayingView view = ReadNowPlayingView(playback, settings, device->Reg(), device->Files(), 0);
  EXPECT_EQ(view.playState, plugin::kPlayStatePaused);
  EXPECT_EQ(view.title, u"B");
  // The path comes from the queue entry at currentIndex 1, not from the registry's title.
  EXPECT_EQ(view.path, u"\\Music\\b.mp3");
  // The registry's device path is mapped to the host file and converted to UTF-16.
  EXPECT_EQ(view.coverFile, platform::text::FromUtf8(device.Host(u"\\Music\\folder.jpg").string()));
  EXPECT_EQ(view.queueCount, 2);
  EXPECT_EQ(view.positionSeconds, 42u);
}

}  // namespace
}  // namespace mivo
