// The state behind the status bar: what start-up reads from the state values, the operator's name,
// the battery and the clock.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "DeviceFakes.h"
#include "device/BatteryStatus.h"
#include "device/OperatorName.h"
#include "device/StatusClock.h"
#include "device/StatusReading.h"
#include "support/LogCapture.h"

namespace mivo {
namespace {

using namespace platform;

// Each test gets a fresh StatusState, fake system state and recording host; a test writes values
// into the fake state, calls one Read function and checks the fields that call left in the
// StatusState.
class StatusWatchers : public testing::Test {
 protected:
  StatusState status;
  test::FakeSystemState state;
  test::RecordingDeviceHost host;
};

TEST_F(StatusWatchers, RingerProfileModes) {
  // Modes 0, 1 and 2 each give their own icon, while 7 gives the same icon as 2. A missing value
  // gives the same icon as mode 0.
  for (auto [mode, icon] : std::vector<std::pair<std::optional<uint32_t>, uint8_t>>{
           {0, 2}, {1, 3}, {2, 1}, {7, 1}, {std::nullopt, 2}}) {
    // The numbers are cleared on every pass so that the nullopt case really reads an absent Mode,
    // not the value left by the case before.
    state.numbers.clear();
    if (mode) state.Number(kRingerKey, u"Mode", *mode, RegistryRoot::CurrentUser);
    ReadRingerProfile(status, state);
    // When a case fails, the message names its mode, with 99 printed for the case that writes
    // none.
    EXPECT_EQ(status.StatusIcons[kRingerSlot], icon) << mode.value_or(99);
  }
}

// One start-up read fills all five icon slots and the network type. The second read shows that
// nothing lingers from the first: with only the Wi-Fi value left, every slot after the first and
// the network type drop back to 0.
TEST_F(StatusWatchers, StartUpReadsTheIconsAndTheNetwork) {
  state.Number(kHardwareStateKey, kBluetoothValue, 0x01);
  state.Number(kHardwareStateKey, kWifiValue, 0x03);
  state.Number(kConnectionsStateKey, kConnectionCount, 2);
  state.Number(kPhoneStateKey, kCellularSystem, 0x24);
  ReadSystemStatus(status, state);
  EXPECT_EQ(status.StatusIcons, (std::array<uint8_t, 5>{2, 4, 5, 0, 7}));
  EXPECT_EQ(status.networkType, 6);

  state.numbers.clear();
  state.Number(kHardwareStateKey, kWifiValue, 0x01);  // on, not connected
  ReadSystemStatus(status, state);
  EXPECT_EQ(status.StatusIcons, (std::array<uint8_t, 5>{2, 0, 0, 0, 0}));
  EXPECT_EQ(status.networkType, 0);
}

// widcomm decides whether the Widcomm power key exists, and profiles is its ActiveProfileMask.
// bluetooth and headset are the hardware-state values, icon is the expected headset-slot icon, and
// name also names the generated test.
struct HeadsetCase {
  const char* name;
  bool widcomm;
  uint32_t profiles;
  uint32_t bluetooth;
  uint32_t headset;
  uint8_t icon;
};

// A parameterised fixture that reuses the StatusWatchers members, so each case starts from empty
// state.
class HeadsetAtStart : public StatusWatchers, public testing::WithParamInterface<HeadsetCase> {};

TEST_P(HeadsetAtStart, ComesFromTheBluetoothStackOrTheWiredHeadset) {
  const HeadsetCase& c = GetParam();
  // The key is registered as present besides holding ActiveProfileMask, so that the read sees the
  // Widcomm stack as installed.
  if (c.widcomm) {
    state.keys.insert(std::u16string(kWidcommPowerKey));
    state.Number(kWidcommPowerKey, u"ActiveProfileMask", c.profiles);
  }
  state.Number(kHardwareStateKey, kBluetoothValue, c.bluetooth);
  state.Number(kHardwareStateKey, kHeadsetValue, c.headset);
  ReadSystemStatus(status, state);
  EXPECT_EQ(status.StatusIcons[kHeadsetSlot], c.icon);
}

// With Widcomm, mask 0x08 gives 6 and mask 0x02 gives 0 even with the wired headset at 1. Without
// it, 0x11 gives 8 and 0x05 gives 9. 0x14 also gives 9, so that value beats the one that gives 8
// when both are set. 0x01 gives 6 only with the wired headset. The lambda names each test after
// its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeadsetAtStart,
    testing::Values(HeadsetCase{"WidcommHeadsetProfile", true, 0x08, 0x10, 0, 6},
                    HeadsetCase{"WidcommOtherProfile", true, 0x02, 0x10, 1, 0},  // the stack alone decides
                    HeadsetCase{"BluetoothAudio", false, 0, 0x11, 1, 8},
                    HeadsetCase{"HandsFree", false, 0, 0x05, 0, 9},
                    HeadsetCase{"HandsFreeWinsOverAudio", false, 0, 0x14, 0, 9},
                    HeadsetCase{"WiredHeadset", false, 0, 0x01, 1, 6},
                    HeadsetCase{"Nothing", false, 0, 0x01, 0, 0}),
    [](const testing::TestParamInfo<HeadsetCase>& info) { return std::string(info.param.name); });

// Raw 94 gives 4 bars and 95 gives 5, so the fifth bar starts at 95, and 0 gives none. Each read
// logs the bars followed by the raw value in brackets.
TEST_F(StatusWatchers, SignalBarsFromTheRawStrengthAreLogged) {
  ManualClock clock;
  test::LogCapture log(clock);
  // Debug logging must be on, or the log capture records no signal messages.
  ProcessLog().SetDebugOn(true);
  for (auto [raw, bars] : std::vector<std::pair<uint32_t, uint8_t>>{{94, 4}, {95, 5}, {0, 0}}) {
    state.Number(kPhoneStateKey, kSignalStrengthRaw, raw);
    ReadSignalStrength(status, state);
    EXPECT_EQ(status.signalBars, bars) << raw;
  }
  EXPECT_EQ(log.Messages(), (std::vector<std::string>{"Phone Signal: 4(94)", "Phone Signal: 5(95)", "Phone Signal: 0(0)"}));
}

// A name no longer than the limit is kept. A longer one keeps limit − 2 characters and gains three
// dots, so "Thirteen char" at 12 keeps 10 characters ("Thirteen c...") and at 9 keeps 7.
TEST(OperatorShortening, KeepsRoomForTheDots) {
  EXPECT_EQ(ShortenOperatorName(u"Thirteen char", 12), u"Thirteen c...");
  EXPECT_EQ(ShortenOperatorName(u"Thirteen char", 9), u"Thirtee...");
  EXPECT_EQ(ShortenOperatorName(u"Twelve chars", 12), u"Twelve chars");
  EXPECT_EQ(ShortenOperatorName(u"", 9), u"");
}

// operatorName set to nullopt means no name is written. dataSlot and networkType preset the
// neighbouring icons the read looks at, logo is what the host reports, and text and logoShown are
// the expected results.
struct OperatorCase {
  const char* name;
  uint32_t phoneStatus;
  std::optional<std::u16string> operatorName;
  uint8_t dataSlot;
  uint8_t networkType;
  OperatorLogo logo;
  std::u16string text;
  bool logoShown;
};

class Operator : public StatusWatchers, public testing::WithParamInterface<OperatorCase> {};

TEST_P(Operator, IsTheNameTheLogoOrWhyThereIsNone) {
  const OperatorCase& c = GetParam();
  LanguageStrings strings;
  strings.FlightMode = u"Flight Mode";
  strings.NoService = u"No Service";
  state.Number(kPhoneStateKey, kPhoneStatus, c.phoneStatus);
  if (c.operatorName) state.Text(kPhoneStateKey, kOperatorName, *c.operatorName);
  // The data icon and the network type are set before the read because, as the cases show, the
  // room left for the name depends on them.
  status.StatusIcons[kDataSlot] = c.dataSlot;
  status.networkType = c.networkType;
  host.logo = c.logo;
  ReadOperator(status, state, strings, host);
  EXPECT_EQ(status.operatorText, c.text);
  EXPECT_EQ(status.operatorLogo, c.logoShown);
  // Every case, including flight mode and no service, ends in exactly one ShowOperator call on the
  // host.
  EXPECT_EQ(host.calls, std::vector<std::string>{"ShowOperator"});
}

// Alone, a name gets room for 12 characters. A nonzero data icon or network type cuts that to 9
// ("Thirtee..."). With a loaded logo the full name is kept and the logo is shown. An unreadable
// logo keeps the full name even beside the data icon but shows no logo. With no name the text is
// NoService. Phone status 0x11 gives FlightMode and hides even a loaded logo.
INSTANTIATE_TEST_SUITE_P(
    Cases, Operator,
    testing::Values(
        OperatorCase{"ThirteenAlone", 0, u"Thirteen char", 0, 0, OperatorLogo::kAbsent, u"Thirteen c...", false},
        OperatorCase{"ThirteenBesideData", 0, u"Thirteen char", 7, 0, OperatorLogo::kAbsent, u"Thirtee...", false},
        OperatorCase{"ThirteenBesideNetwork", 0, u"Thirteen char", 0, 3, OperatorLogo::kAbsent, u"Thirtee...", false},
        OperatorCase{"Logo", 0, u"Mivo Mobile Network", 0, 0, OperatorLogo::kLoaded, u"Mivo Mobile Network", true},
        OperatorCase{"UnreadableLogo", 0, u"Mivo Mobile Network", 7, 0, OperatorLogo::kUnreadable,
                     u"Mivo Mobile Network", false},
        OperatorCase{"NoOperator", 0, std::nullopt, 0, 0, OperatorLogo::kAbsent, u"No Service", false},
        OperatorCase{"FlightMode", 0x11, u"Thirteen char", 0, 0, OperatorLogo::kLoaded, u"Flight Mode", false}),
    [](const testing::TestParamInfo<OperatorCase>& info) { return std::string(info.param.name); });

// percent and line are passed to OnBatteryUpdate; colour, blink and externalPower are the values
// it is expected to set.
struct BatteryCase {
  uint8_t percent;
  uint8_t line;
  uint32_t colour;
  int blink;
  uint8_t externalPower;
};

TEST(BatteryUpdate, SetsTheGaugeColourAndTheChargingState) {
  ManualClock clock;
  test::LogCapture log(clock);
  ProcessLog().SetDebugOn(true);
  StatusState status;
  for (const BatteryCase& c : {BatteryCase{15, 0, kGaugeRed, 29, 0}, BatteryCase{20, 0, kGaugeRed, 29, 0},
                               BatteryCase{21, 0, kGaugeGrey, 29, 0}, BatteryCase{15, 1, kGaugeGreen, 32, 1},
                               BatteryCase{100, 1, kGaugeGreen, 32, 2}, BatteryCase{100, 0, kGaugeGrey, 29, 0},
                               BatteryCase{100, 2, kGaugeGrey, 29, 2}, BatteryCase{150, 255, kGaugeGrey, 29, 255}}) {
    OnBatteryUpdate(status, c.percent, c.line);
    EXPECT_EQ(status.batteryPercent, c.percent);
    EXPECT_EQ(status.batteryColour, c.colour) << int(c.percent) << " " << int(c.line);
    EXPECT_EQ(status.batteryBlink, c.blink) << int(c.percent) << " " << int(c.line);
    EXPECT_EQ(status.externalPower, c.externalPower) << int(c.percent) << " " << int(c.line);
  }
  // Each of the 8 calls counts once in batteryUpdates, and the first log line is "Battery:", the
  // percentage, a space and the line value.
  EXPECT_EQ(status.batteryUpdates, 8u);
  EXPECT_EQ(log.Messages().front(), "Battery:15 0");
}

TEST(BatteryUpdate, StartUpCapsThePercentageButKeepsAnUnknownOne) {
  StatusState status;
  SimulatedPowerSupply supply(PowerStatus{150, 1});
  ReadBatteryAtStart(status, supply);
  EXPECT_EQ(status.batteryPercent, 100);
  EXPECT_EQ(status.externalPower, kChargedFull);
  supply.Set(PowerStatus{kPowerValueUnknown, 1});
  ReadBatteryAtStart(status, supply);
  EXPECT_EQ(status.batteryPercent, kPowerValueUnknown) << "a machine without a battery shows no gauge";
}

TEST(BatteryUpdate, ThePowerWatchFollowsTheSupplyUntilItIsStopped) {
  StatusState status;
  SimulatedPowerSupply supply(PowerStatus{80, 0});
  // An auto-reset event that starts unset; setting it is the only way this test ends the watch.
  Event stop(EventReset::Auto, false);
  std::optional<Thread> watch = Thread::Start([&] { FollowPowerSupply(status, supply, stop); }, ThreadPriority::Default);
  // Thread::Start gives an empty optional when no thread starts, and the assertion stops the test
  // before it is used.
  ASSERT_TRUE(watch);
  supply.Set(PowerStatus{15, 0});
  // Polls in 1 ms steps for up to about 5 s until the watch thread has recorded its first update
  // after the change.
  for (int i = 0; i < 5000 && status.batteryUpdates == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(status.batteryPercent, 15);
  EXPECT_EQ(status.batteryColour, kGaugeRed);
  // The stop event is set before Join so that the watch loop can return and Join can finish.
  stop.Set();
  watch->Join();
}

// With an empty lock-screen picture, the locale's "h:mm" gives "10:00" on the manual clock.
TEST(StatusClock, UsesTheLockScreensPictureElseTheLocalesAndShowsOnlyChanges) {
  ManualClock clock;  // 10:00:00
  StatusState status;
  test::RecordingDeviceHost host;
  RefreshClockText(status, clock, u"", u"h:mm", host);
  EXPECT_EQ(status.clockText, u"10:00");
  clock.Advance(59'000);
  RefreshClockText(status, clock, u"", u"h:mm", host);
  // 59 s later the text is unchanged, so the second refresh does not call ShowClockText again.
  EXPECT_EQ(host.calls, std::vector<std::string>{"ShowClockText"}) << "the same minute is not shown again";
  RefreshClockText(status, clock, u"HH:mm:ss tt", u"h:mm", host);
  EXPECT_EQ(status.clockText, u"10:00:59 AM");
  // Quoted parts of the picture are copied literally, and a doubled quote gives one apostrophe.
  // The result is then cut to kClockTextCapacity − 1 characters, which is 19 here.
  RefreshClockText(status, clock, u"'It is' h 'o''clock and a very long time'", u"h:mm", host);
  EXPECT_EQ(status.clockText.size(), kClockTextCapacity - 1);
  EXPECT_EQ(status.clockText, u"It is 10 o'clock an");
}

}  // namespace
}  // namespace mivo
