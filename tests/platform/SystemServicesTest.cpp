// The bridges to this machine's system services, each run against a mock of its service on a
// private bus: UPower (python3-dbusmock's template), BlueZ, NetworkManager (its templates) and
// ModemManager (a template of our own, tests/fixtures/dbusmock/modemmanager.py).
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/BluezBridge.h"
#include "platform/HostPowerSupply.h"
#include "platform/LiveSystemState.h"
#include "platform/ModemManagerTelephony.h"
#include "platform/ModemStateBridge.h"
#include "platform/NetworkManagerBridge.h"
#include "support/PrivateBus.h"

namespace mivo::platform {
namespace {

using namespace std::chrono_literals;

constexpr const char* kMM = "org.freedesktop.ModemManager1";
constexpr const char* kMMRoot = "/org/freedesktop/ModemManager1";
constexpr uint32_t kLte = 1u << 14;
constexpr uint32_t kHspa = 1u << 8;

// A posted message reduced to the id and wParam the tests compare; window and lParam are dropped.
struct Notice {
  uint32_t message;
  uintptr_t wParam;
  friend bool operator==(const Notice&, const Notice&) = default;
};

// The notices the bridges post, from the bus's thread.
class NoticeRecorder : public MessagePoster {
 public:
  // Runs on the bus's thread, so it stores under the lock and wakes any waiting Await.
  bool PostMessage(WindowHandle, uint32_t id, uintptr_t wParam, intptr_t) override {
    std::lock_guard lock(mutex_);
    notices_.push_back(Notice{id, wParam});
    arrived_.notify_all();
    return true;
  }
  // Waits until `notice` has arrived (taking it and what came before), false after 10 s.
  bool Await(Notice notice) {
    std::unique_lock lock(mutex_);
    // The predicate is checked before the first wait and after each wake. A notice that arrived
    // earlier is therefore found at once, and spurious wakeups do not end the wait.
    auto found = [&] { return std::find(notices_.begin(), notices_.end(), notice) != notices_.end(); };
    if (!arrived_.wait_for(lock, 10s, found)) return false;
    // Removes everything up to and including the first match, so awaiting the same notice again
    // needs a new one to arrive.
    notices_.erase(notices_.begin(), std::find(notices_.begin(), notices_.end(), notice) + 1);
    return true;
  }
  // Returns whatever is still queued and empties the list.
  std::vector<Notice> Taken() {
    std::lock_guard lock(mutex_);
    return std::exchange(notices_, {});
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<Notice> notices_;
};

class SystemServices : public testing::Test {
 protected:
  // Every bridge built on target posts to the recorder with the window handle 0x10.
  SystemServices() { target.Set(&recorder, 0x10); }
  // Without a daemon the bus has no address, and every test stops here.
  void SetUp() override { ASSERT_FALSE(bus.Address().empty()) << "dbus-daemon did not start"; }

  // Packs one modem for the mock's AddModem: its index, operator name, signal quality,
  // access-technology bits, a fixed 3, and whether it takes voice calls.
  GVariant* Modem(int index, const char* operatorName, uint32_t quality, uint32_t technologies, bool voice) {
    return g_variant_new("(isuuub)", index, operatorName, quality, technologies, 3u, voice);
  }
  // Changes one property of the modem at index through the mock's SetModemProperty method, which
  // the bridges see as a property change.
  bool SetModem(int index, const char* interface, const char* name, GVariant* value) {
    return bus.MockCall(kMM, kMMRoot, "SetModemProperty", g_variant_new("(issv)", index, interface, name, value));
  }

  test::PrivateBus bus;
  NoticeRecorder recorder;
  NoticeTarget target;
};

// The display device reports 56.6 %, which reads as a charge of 57. With OnBattery true the second
// value is 0; once the property turns false, Changed fires within 10 s and the value reads 1.
TEST_F(SystemServices, UPowerGivesTheBatteryAndTheMainsAndSaysWhenTheyChange) {
  ASSERT_TRUE(bus.StartMock("upower", "org.freedesktop.UPower", R"({"OnBattery": true})"));
  ASSERT_TRUE(bus.MockCall("org.freedesktop.UPower", "/org/freedesktop/UPower", "SetupDisplayDevice",
                           g_variant_new("(uuddddxxbsu)", 2u, 2u, 56.6, 30.0, 50.0, 5.0, int64_t{3600}, int64_t{0},
                                         TRUE, "battery", 1u)));
  DBusLink link(bus.Address());
  HostPowerSupply supply(link, "/nonexistent");
  EXPECT_EQ(supply.Status(), (PowerStatus{57, 0}));
  ASSERT_TRUE(bus.SetProperty("org.freedesktop.UPower", "/org/freedesktop/UPower", "org.freedesktop.UPower",
                              "OnBattery", g_variant_new_boolean(FALSE)));
  ASSERT_TRUE(supply.Changed().Wait(10000));
  EXPECT_EQ(supply.Status(), (PowerStatus{57, 1}));
}

// ReadUPower reads straight from the bus. With no display device set up, the charge is
// kPowerValueUnknown while the second value is 1.
TEST_F(SystemServices, UPowerWithoutABatteryLeavesTheChargeUnknown) {
  ASSERT_TRUE(bus.StartMock("upower", "org.freedesktop.UPower"));
  DBusLink link(bus.Address());
  ASSERT_NE(link.Bus(), nullptr);
  EXPECT_EQ(ReadUPower(*link.Bus()), (PowerStatus{kPowerValueUnknown, 1}));
}

TEST_F(SystemServices, BlueZGivesTheRadioAndTheAudioDevices) {
  ASSERT_TRUE(bus.StartMock("bluez5", "org.bluez"));
  ASSERT_TRUE(bus.MockCall("org.bluez", "/", "AddAdapter", g_variant_new("(ss)", "hci0", "mivo"), "org.bluez.Mock"));
  ASSERT_TRUE(bus.MockCall("org.bluez", "/", "AddDevice", g_variant_new("(sss)", "hci0", "AA:BB:CC:DD:EE:FF", "Headphones"),
                           "org.bluez.Mock"));
  const char* device = "/org/bluez/hci0/dev_AA_BB_CC_DD_EE_FF";
  const char* uuids[] = {"0000110b-0000-1000-8000-00805f9b34fb", "0000111e-0000-1000-8000-00805f9b34fb"};
  ASSERT_TRUE(bus.SetProperty("org.bluez", device, "org.bluez.Device1", "UUIDs", g_variant_new_strv(uuids, 2)));
  DBusLink link(bus.Address());
  BluezBridge bridge(*link.Bus(), target);
  EXPECT_EQ(bridge.Number(kHardwareStateKey, kBluetoothValue), kBluetoothRadioOn);

  ASSERT_TRUE(bus.MockCall("org.bluez", "/", "ConnectDevice", g_variant_new("(ss)", "hci0", "AA:BB:CC:DD:EE:FF"),
                           "org.bluez.Mock"));
  // Connecting the device reports the audio and hands-free flags together in one notice.
  EXPECT_TRUE(recorder.Await({kNoticeBluetoothAudio, kBluetoothAudio | kBluetoothHandsFree}));
  EXPECT_EQ(bridge.Number(kHardwareStateKey, kBluetoothValue), 0x15u);
  ASSERT_TRUE(bus.MockCall("org.bluez", "/", "DisconnectDevice", g_variant_new("(ss)", "hci0", "AA:BB:CC:DD:EE:FF"),
                           "org.bluez.Mock"));
  EXPECT_TRUE(recorder.Await({kNoticeBluetoothAudio, 0})) << "the audio device went away";
  ASSERT_TRUE(bus.SetProperty("org.bluez", "/org/bluez/hci0", "org.bluez.Adapter1", "Powered",
                              g_variant_new_boolean(FALSE)));
  EXPECT_TRUE(recorder.Await({kNoticeBluetooth, 0}));
  // Await removed the notices up to the power-off one, so whatever Taken returns came after it and
  // must not repeat the Bluetooth notice.
  for (const Notice& n : recorder.Taken()) EXPECT_NE(n.message, kNoticeBluetooth) << "said once";
}

// Before any device is added, the radio reads as on and no connection is counted.
TEST_F(SystemServices, NetworkManagerGivesWifiAndTheConnections) {
  ASSERT_TRUE(bus.StartMock("networkmanager", "org.freedesktop.NetworkManager"));
  DBusLink link(bus.Address());
  NetworkManagerBridge bridge(*link.Bus(), target);
  EXPECT_EQ(bridge.Number(kHardwareStateKey, kWifiValue), kWifiRadioOn);
  EXPECT_EQ(bridge.Number(kConnectionsStateKey, kConnectionCount), 0u);

  const char* nm = "org.freedesktop.NetworkManager";
  const char* root = "/org/freedesktop";
  ASSERT_TRUE(bus.MockCall(nm, root, "AddWiFiDevice", g_variant_new("(ssi)", "wifi0", "wlan0", 100)));
  const char* wifi = "/org/freedesktop/NetworkManager/Devices/wifi0";
  ASSERT_TRUE(bus.MockCall(nm, root, "AddAccessPoint",
                           g_variant_new("(ssssuuuyu)", wifi, "ap0", "Home", "11:22:33:44:55:66", 2u, 2437u, 54000u,
                                         uint8_t{80}, 0u)));
  ASSERT_TRUE(bus.MockCall(nm, root, "AddWiFiConnection", g_variant_new("(ssss)", wifi, "home", "Home", "")));
  const char* devices[] = {wifi};
  // The active connection ties the Wi-Fi device to the stored connection and access point. It
  // yields a Wi-Fi notice with the connected flag and a count of one data connection.
  ASSERT_TRUE(bus.MockCall(nm, root, "AddActiveConnection",
                           g_variant_new("(@assssu)", g_variant_new_strv(devices, 1),
                                         "/org/freedesktop/NetworkManager/Settings/home",
                                         "/org/freedesktop/NetworkManager/AccessPoint/ap0", "active0", 2u)));
  EXPECT_TRUE(recorder.Await({kNoticeWifi, kWifiRadioOn | kWifiConnected}));
  EXPECT_TRUE(recorder.Await({kNoticeDataConnections, 1}));
}

TEST_F(SystemServices, ModemManagerGivesSignalNetworkOperatorAndFlightMode) {
  ASSERT_TRUE(bus.StartMock(test::OwnMockTemplate("modemmanager"), kMM));
  ASSERT_TRUE(bus.MockCall(kMM, kMMRoot, "AddModem", Modem(0, "Mivo Mobile", 94, kLte, false)));
  DBusLink link(bus.Address());
  ModemStateBridge bridge(*link.Bus(), target);
  EXPECT_EQ(bridge.Number(kPhoneStateKey, kSignalStrengthRaw), 94u);
  EXPECT_EQ(bridge.Number(kPhoneStateKey, kCellularSystem), 0x40u);
  EXPECT_EQ(bridge.Number(kPhoneStateKey, kPhoneStatus), 0u);
  EXPECT_EQ(bridge.Text(kPhoneStateKey, kOperatorName), u"Mivo Mobile");

  const char* modem = "org.freedesktop.ModemManager1.Modem";
  // Each property change is awaited as a notice carrying the new value: quality 95, and for HSPA
  // the cellular system 0x08.
  ASSERT_TRUE(SetModem(0, modem, "SignalQuality", g_variant_new("(ub)", 95u, TRUE)));
  EXPECT_TRUE(recorder.Await({kNoticeSignalStrength, 95}));
  ASSERT_TRUE(SetModem(0, modem, "AccessTechnologies", g_variant_new_uint32(kHspa)));
  EXPECT_TRUE(recorder.Await({kNoticeCellularSystem, 0x08}));
  ASSERT_TRUE(SetModem(0, modem, "PowerState", g_variant_new_uint32(2)));  // low: the radio is off
  // Turning the radio off posts an operator notice and puts the phone status in flight mode.
  EXPECT_TRUE(recorder.Await({kNoticeOperator, 0}));
  EXPECT_EQ(bridge.Number(kPhoneStateKey, kPhoneStatus), kPhoneStatusFlightMode);
  // The first operator notice was consumed by the earlier Await, so this one must be new.
  // Afterwards the empty name reads as absent.
  ASSERT_TRUE(SetModem(0, "org.freedesktop.ModemManager1.Modem.Modem3gpp", "OperatorName", g_variant_new_string("")));
  EXPECT_TRUE(recorder.Await({kNoticeOperator, 0}));
  EXPECT_EQ(bridge.Text(kPhoneStateKey, kOperatorName), std::nullopt) << "not registered: no operator";
}

// A zero mask shows no system. Two technologies together give 0x0C, and 5G gives 0x40, the same
// value the LTE modem reported above.
TEST(CellularSystem, AccessTechnologiesShowAsTheirNetworkType) {
  EXPECT_EQ(CellularSystemOf(0), 0u);
  EXPECT_EQ(CellularSystemOf(1u << 3), 0x01u);              // GPRS: G
  EXPECT_EQ(CellularSystemOf(1u << 4), 0x02u);              // EDGE: E
  EXPECT_EQ(CellularSystemOf((1u << 5) | (1u << 6)), 0x0Cu);  // UMTS and HSDPA
  EXPECT_EQ(CellularSystemOf(1u << 9), 0x10u);              // HSPA+
  EXPECT_EQ(CellularSystemOf(1u << 15), 0x40u);             // 5G shows as the highest
}

class ModemCalls : public SystemServices {
 protected:
  // The window system's endpoint folder lies in the temporary directory, and line events reach the
  // sink only while the test runs the loop.
  ModemCalls() : windows(clock, Options()) {}
  WindowSystemOptions Options() {
    WindowSystemOptions options;
    options.endpointFolder = dir.path() / "endpoints";
    return options;
  }
  // Runs the message loop until `count` events have arrived (at most 10 s).
  void AwaitEvents(size_t count) {
    // 2000 rounds of 5 ms make the 10 s limit. Each round delivers pending messages before
    // sleeping, so an event that has already arrived ends the wait at once.
    for (int i = 0; i < 2000 && sink.heard.size() < count; ++i) {
      windows.RunPending();
      std::this_thread::sleep_for(5ms);
    }
  }
  // Adds a call to modem 0 with the given direction and state, and returns the mock's object path
  // for it, or an empty string if the call failed.
  std::string AddCall(int direction, int state) {
    VariantPtr reply = bus.Bus().Call(kMM, kMMRoot, "org.freedesktop.DBus.Mock", "AddCall",
                                      g_variant_new("(iiis)", 0, direction, state, "+4930123"), "(s)");
    const char* path = "";
    if (reply) g_variant_get(reply.get(), "(&s)", &path);
    return path;
  }
  bool SetCallState(const std::string& call, int state) {
    return bus.MockCall(kMM, kMMRoot, "SetCallState", g_variant_new("(si)", call.c_str(), state));
  }

  struct Sink : LineEventSink {
    // Keeps only call-state events; the test uses their first value as the call's handle.
    void OnLineEvent(uint32_t device, uint32_t message, uintptr_t state, uintptr_t, uintptr_t) override {
      if (message == LINE_CALLSTATE) heard.emplace_back(device, state);
    }
    std::vector<std::pair<uint32_t, uintptr_t>> heard;
  };

  test::TempDir dir;
  ManualClock clock;
  WindowSystem windows;
  Sink sink;
};

TEST_F(ModemCalls, VoiceCallsOfTheModemArriveAsLineEvents) {
  ASSERT_TRUE(bus.StartMock(test::OwnMockTemplate("modemmanager"), kMM));
  ASSERT_TRUE(bus.MockCall(kMM, kMMRoot, "AddModem", Modem(0, "Mivo Mobile", 80, kLte, true)));
  ASSERT_TRUE(bus.MockCall(kMM, kMMRoot, "AddModem", Modem(1, "Data Only", 80, kLte, false)));
  DBusLink link(bus.Address());
  ModemManagerTelephony phone(windows, link);
  LineAppHandle app = 0;
  uint32_t devices = 0, version = kTapiVersion2_0;
  // Of the two modems, only the one that takes voice calls becomes a line; version goes in and
  // comes back out.
  ASSERT_EQ(phone.Initialize(sink, u"Mivo", LINEINITIALIZEEXOPTION_USEHIDDENWINDOW, app, devices, version), 0u);
  EXPECT_EQ(devices, 1u) << "only the modem that takes calls is a line";
  LineHandle line = 0;
  ASSERT_EQ(phone.Open(app, 0, line, version, LINECALLPRIVILEGE_OWNER | LINECALLPRIVILEGE_MONITOR,
                       LINEMEDIAMODE_INTERACTIVEVOICE),
            0u);

  const std::string incoming = AddCall(1, 3);  // ringing in
  AwaitEvents(1);
  ASSERT_EQ(sink.heard.size(), 1u);
  const uint32_t call = sink.heard[0].first;
  std::vector<uint8_t> info(1328);
  // The total size is written into the buffer first so GetCallInfo knows how much it may fill.
  SetCallInfoField(info, kCallInfoTotalSize, 1328);
  ASSERT_EQ(phone.GetCallInfo(call, info), 0u);
  // The number size 16 is the eight characters of "+4930123" at two bytes each.
  EXPECT_EQ(CallInfoField(info, kCallInfoMediaMode), LINEMEDIAMODE_INTERACTIVEVOICE);
  EXPECT_EQ(CallInfoField(info, kCallInfoNumberSize), 16u);  // "+4930123"
  // Each step waits for its event: on a busy machine the bridge may otherwise read a call's state
  // only after the next change.
  ASSERT_TRUE(SetCallState(incoming, 4));  // active
  AwaitEvents(2);
  ASSERT_TRUE(SetCallState(incoming, 7));  // terminated
  AwaitEvents(3);
  // Deleting a call that has already terminated adds no event, so the next event belongs to the
  // outgoing call.
  ASSERT_TRUE(bus.MockCall(kMM, kMMRoot, "DeleteCall", g_variant_new("(is)", 0, incoming.c_str())));
  const std::string outgoing = AddCall(2, 1);  // dialling
  AwaitEvents(4);
  ASSERT_TRUE(bus.MockCall(kMM, kMMRoot, "DeleteCall", g_variant_new("(is)", 0, outgoing.c_str())));
  AwaitEvents(5);
  ASSERT_EQ(sink.heard.size(), 5u);
  EXPECT_EQ(sink.heard[1], std::make_pair(call, uintptr_t{LINECALLSTATE_CONNECTED}));
  EXPECT_EQ(sink.heard[2], std::make_pair(call, uintptr_t{LINECALLSTATE_DISCONNECTED})) << "told once";
  // The outgoing call gets a handle of its own, and deleting it while it is still dialling is
  // reported as a disconnect.
  EXPECT_NE(sink.heard[3].first, call);
  EXPECT_EQ(sink.heard[3].second, LINECALLSTATE_DIALING);
  EXPECT_EQ(sink.heard[4].second, LINECALLSTATE_DISCONNECTED) << "removed without ending: ended";

  ASSERT_EQ(phone.Shutdown(app), 0u);
  // After Shutdown, a new ringing call produces nothing, even though the loop runs for 100 ms.
  AddCall(1, 3);
  windows.RunFor(100);
  EXPECT_EQ(sink.heard.size(), 5u) << "nothing after the shutdown";
}

TEST_F(ModemCalls, WithoutModemManagerThereAreNoLines) {
  // No mock is started here; devices begins at 7, so reading 0 afterwards proves that Initialize
  // wrote it.
  DBusLink link(bus.Address());
  ModemManagerTelephony phone(windows, link);
  LineAppHandle app = 0;
  uint32_t devices = 7, version = kTapiVersion2_0;
  ASSERT_EQ(phone.Initialize(sink, u"Mivo", LINEINITIALIZEEXOPTION_USEHIDDENWINDOW, app, devices, version), 0u);
  EXPECT_EQ(devices, 0u);
  EXPECT_EQ(phone.Shutdown(app), 0u);
}

TEST_F(SystemServices, TheLiveStateAnswersFromTheServicesAndElseFromTheRegistry) {
  ASSERT_TRUE(bus.StartMock(test::OwnMockTemplate("modemmanager"), kMM));
  ASSERT_TRUE(bus.MockCall(kMM, kMMRoot, "AddModem", Modem(0, "Mivo Mobile", 60, kLte, true)));
  test::TempDir dir;
  Diagnostics diagnostics;
  Registry registry(dir.path() / "registry", diagnostics);
  // The registry holds a headset value of 1 and a signal of 5. The live state answers the signal
  // from the modem (60) and the headset from the registry, since no service here supplies it.
  registry.CreateKey(RegistryRoot::LocalMachine, kHardwareStateKey).SetDword(kHeadsetValue, 1);
  registry.CreateKey(RegistryRoot::LocalMachine, kPhoneStateKey).SetDword(kSignalStrengthRaw, 5);
  DBusLink link(bus.Address());
  LiveSystemStateOptions options;
  // The input folder does not exist and the sound server is not asked, so neither can answer in
  // the registry's place.
  options.inputFolder = dir.path() / "no-input";
  options.askSoundServer = false;
  LiveSystemState state(registry, link, options);
  EXPECT_EQ(state.ReadNumber(RegistryRoot::LocalMachine, kPhoneStateKey, kSignalStrengthRaw), 60u);
  EXPECT_EQ(state.ReadNumber(RegistryRoot::LocalMachine, kHardwareStateKey, kHeadsetValue), 1u);
  EXPECT_EQ(state.ReadNumber(RegistryRoot::LocalMachine, kHardwareStateKey, kBluetoothValue), std::nullopt)
      << "no BlueZ, nothing stored";
  EXPECT_EQ(state.ReadText(RegistryRoot::LocalMachine, kPhoneStateKey, kOperatorName, 260), u"Mivo Mobile");
  // Text is read with a size limit: "Mivo Mobile" fits in 260 but not in 5, which gives no value
  // at all.
  EXPECT_EQ(state.ReadText(RegistryRoot::LocalMachine, kPhoneStateKey, kOperatorName, 5), std::nullopt);
  // Notices start only now, posting to the recorder with the handle 0x20, and a change of signal
  // quality then arrives as its notice.
  state.StartNotices(recorder, 0x20);
  ASSERT_TRUE(SetModem(0, "org.freedesktop.ModemManager1.Modem", "SignalQuality", g_variant_new("(ub)", 61u, TRUE)));
  EXPECT_TRUE(recorder.Await({kNoticeSignalStrength, 61}));
}

}  // namespace
}  // namespace mivo::platform
