// Status notices from other programs and the accelerometer's orientation notices on a running main
// window.
#include "MainWindowFixture.h"
#include "device/OrientationNotice.h"
#include "device/StatusNotices.h"
#include "platform/SensorService.h"

namespace mivo {
namespace {

using Notices = test::MainWindowFixture;

// One icon notice: the message posted with its state parameter, and the icon expected in the slot
// afterwards.
struct IconCase {
  uint32_t message;
  uintptr_t state;
  StatusSlot slot;
  uint8_t icon;
};

class IconNotices : public Notices, public testing::WithParamInterface<IconCase> {};

TEST_P(IconNotices, SetTheirSlot) {
  const IconCase& c = GetParam();
  // Every slot starts at 1, so a case expecting 1 shows that the notice left its slot unchanged.
  app.status.StatusIcons.fill(1);
  Post(c.message, c.state);
  EXPECT_EQ(app.status.StatusIcons[c.slot], c.icon);
}

// Bluetooth and Wi-Fi read different bits of the same state: 0x01 sets Bluetooth to 4 and 0x02
// sets Wi-Fi to 5, each clearing the other's icon. For Bluetooth audio, 0x14 gives 8 and 0x04
// gives 9.
INSTANTIATE_TEST_SUITE_P(
    Cases, IconNotices,
    testing::Values(IconCase{kNoticeBluetooth, 0x01, kBluetoothSlot, 4}, IconCase{kNoticeBluetooth, 0x02, kBluetoothSlot, 0},
                    IconCase{kNoticeWifi, 0x02, kWifiSlot, 5}, IconCase{kNoticeWifi, 0x01, kWifiSlot, 0},
                    IconCase{kNoticeAudioDevice, 1, kHeadsetSlot, 8}, IconCase{kNoticeHeadset, 1, kHeadsetSlot, 6},
                    IconCase{kNoticeBluetoothAudio, 0x14, kHeadsetSlot, 8},
                    IconCase{kNoticeBluetoothAudio, 0x04, kHeadsetSlot, 9},
                    IconCase{kNoticeBluetoothAudio, 0x01, kHeadsetSlot, 1},  // unknown bits change nothing
                    IconCase{kNoticeDataConnections, 2, kDataSlot, 7}, IconCase{kNoticeDataConnections, 0, kDataSlot, 0}));

// The notice posted, the headset icon shown before it, whether music was paused, the
// PauseOnDisconnect setting, and whether a pause is expected.
struct HeadsetGoneCase {
  const char* name;
  uint32_t message;
  uint8_t headsetIcon;
  bool paused;
  uint8_t pauseOnDisconnect;
  bool pauses;
};

class HeadsetGone : public Notices, public testing::WithParamInterface<HeadsetGoneCase> {};

TEST_P(HeadsetGone, PausesOnlyMusicThatWasPlayingThroughIt) {
  const HeadsetGoneCase& c = GetParam();
  app.status.StatusIcons[kHeadsetSlot] = c.headsetIcon;
  app.playback.paused = c.paused;
  app.settings.PauseOnDisconnect = c.pauseOnDisconnect;
  // State 0 reports the device gone: the slot is cleared every time, and PauseMusic is asked for
  // only when a headset icon was shown, music was playing and the setting is on.
  Post(c.message, 0);
  EXPECT_EQ(calls, c.pauses ? std::vector<std::string>{"PauseMusic"} : std::vector<std::string>{});
  EXPECT_EQ(app.status.StatusIcons[kHeadsetSlot], 0);
  Post(c.message, 1);
  EXPECT_EQ(calls.size(), c.pauses ? 1u : 0u) << "plugging it back in starts nothing";
}

INSTANTIATE_TEST_SUITE_P(Cases, HeadsetGone,
                         testing::Values(HeadsetGoneCase{"WiredHeadset", kNoticeHeadset, 6, false, 1, true},
                                         HeadsetGoneCase{"AudioDevice", kNoticeAudioDevice, 8, false, 1, true},
                                         HeadsetGoneCase{"BluetoothAudio", kNoticeBluetoothAudio, 9, false, 1, true},
                                         HeadsetGoneCase{"NoHeadsetBefore", kNoticeHeadset, 0, false, 1, false},
                                         HeadsetGoneCase{"AlreadyPaused", kNoticeHeadset, 6, true, 1, false},
                                         HeadsetGoneCase{"SettingOff", kNoticeHeadset, 6, false, 0, false}),
                         [](const testing::TestParamInfo<HeadsetGoneCase>& info) { return std::string(info.param.name); });

// 15 is the first raw strength with one bar and 95 the first with five; 251 shows no bars, while
// 0x15F shows five.
TEST(SignalBars, FollowTheRawStrength) {
  for (auto [raw, bars] : std::vector<std::pair<uintptr_t, uint8_t>>{{0, 0}, {14, 0}, {15, 1}, {94, 4}, {95, 5}, {100, 5},
                                                                     {200, 5}, {251, 0}, {0x15F, 5}})
    EXPECT_EQ(SignalBarsOf(raw), bars) << raw;
}

// The type is the position, counted from 1, of the highest set bit among the low seven bits: 1
// gives 1, 0x06 gives 3, 0x40 gives 7, while 0x80 and 0x180 give 0.
TEST(NetworkType, IsTheHighestBitOfTheCellularSystem) {
  for (auto [system, type] : std::vector<std::pair<uintptr_t, uint8_t>>{{0, 0}, {1, 1}, {0x06, 3}, {0x40, 7}, {0x41, 7},
                                                                        {0x80, 0}, {0x180, 0}})
    EXPECT_EQ(NetworkTypeOf(system), type) << system;
}

TEST_F(Notices, PhoneStateNoticesUpdateTheBarAndReadTheOperatorAgain) {
  Post(kNoticeSignalStrength, 95);
  Post(kNoticeCellularSystem, 0x10);
  Post(kNoticeOperator);
  Post(kNoticeRingerProfile);
  Post(kNoticeDataConnections, 1);
  Post(0x8040, 7);  // a number of the range that names no notice
  EXPECT_EQ(app.status.signalBars, 5);
  // 0x10 has its highest bit at the fifth position, hence network type 5.
  EXPECT_EQ(app.status.networkType, 5);
  // Three operator reads and one ringer read come in posting order; the unknown number adds no
  // call.
  EXPECT_EQ(calls, (std::vector<std::string>{"ReadOperator", "ReadOperator", "ReadRingerProfile", "ReadOperator"}));
}

class OrientationNotices : public Notices {
 protected:
  OrientationNotices() { Post(kNoticeOrientation, 0x12); }  // the first notice only sets the starting point
};

TEST_F(OrientationNotices, ThreeWithinHalfASecondApplyOnlyTheLast) {
  // 0x12 is remembered as position 2, and no call is made for this first notice.
  EXPECT_EQ(app.sensors.rememberedOrientation, 2);
  Post(kNoticeOrientation, 0x10);
  Run(200);
  Post(kNoticeOrientation, 0x13);
  Run(200);
  Post(kNoticeOrientation, 0x11);
  // Each notice restarts a half-second wait: 499 ms after the last notice nothing is applied, and
  // at 500 only the last position, 1, is applied, and only once.
  Run(499);
  EXPECT_TRUE(calls.empty());
  Run(1);
  EXPECT_EQ(calls, std::vector<std::string>{"ApplyOrientation 1"});
  Run(1000);
  EXPECT_EQ(calls.size(), 1u);
}

// A notice while the display is off and one while another window is in front both start no wait.
TEST_F(OrientationNotices, AreIgnoredWithTheDisplayOffOrTheWindowBehind) {
  app.power.displayOff = true;
  Post(kNoticeOrientation, 0x10);
  app.power.displayOff = false;
  platform::WindowHandle other = windows.CreateWindow(u"Other", u"Other", 0, [](platform::WindowHandle, uint32_t, uintptr_t, intptr_t) -> intptr_t { return 0; });
  windows.SetForegroundWindow(other);
  Post(kNoticeOrientation, 0x10);
  Run(1000);
  EXPECT_TRUE(calls.empty());
}

TEST_F(OrientationNotices, ZeroForgetsTheOrientationAndTheNextOneIsOnlyRemembered) {
  // Notice 0 with the sensor value unreadable forgets the remembered orientation, and the next
  // notice only becomes the new starting point.
  Post(kNoticeOrientation, 0);
  EXPECT_EQ(app.sensors.rememberedOrientation, kOrientationUnknown);
  Post(kNoticeOrientation, 0x13);
  EXPECT_EQ(app.sensors.rememberedOrientation, 3);
  Run(1000);
  EXPECT_TRUE(calls.empty());
}

// The registry tells a removed value as 0 too; while the value reads 0 the notice is position 0,
// one of the two sideways ones, and is applied like the others.
TEST_F(OrientationNotices, ZeroIsSidewaysWhileTheValueReadsZero) {
  platform::RegistryKey key = app.device.Reg().CreateKey(platform::RegistryRoot::LocalMachine, platform::kSensorKey);
  ASSERT_TRUE(key);
  key.SetDword(platform::kOrientationValue, 0);
  Post(kNoticeOrientation, 0);
  // The remembered position stays 2 until the half-second wait ends.
  EXPECT_EQ(app.sensors.rememberedOrientation, 2);
  Run(500);
  EXPECT_EQ(calls, std::vector<std::string>{"ApplyOrientation 0"});
}

}  // namespace
}  // namespace mivo
