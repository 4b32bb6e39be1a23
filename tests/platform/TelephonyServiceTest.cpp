// The telephony service of a simulated device: events reach the application through the message
// loop of the thread that initialised it, only for open lines, and never after the shutdown.
#include <gtest/gtest.h>

#include "platform/Registry.h"
#include "platform/SensorService.h"
#include "platform/SimulatedTelephony.h"
#include "platform/SimulatorWindow.h"
#include "platform/SystemVolume.h"
#include "support/TempDir.h"

namespace mivo::platform {
namespace {

// One call-state notification: the event's first argument, which the expectations match against
// the call number, and param1, the new state; the defaulted equality compares whole vectors in
// order.
struct Heard {
  uint32_t call;
  uintptr_t state;
  friend bool operator==(const Heard&, const Heard&) = default;
};

// Keeps only LINE_CALLSTATE events, in arrival order, so other messages cannot disturb the
// expected lists.
class RecordingSink : public LineEventSink {
 public:
  void OnLineEvent(uint32_t device, uint32_t message, uintptr_t param1, uintptr_t, uintptr_t) override {
    if (message == LINE_CALLSTATE) heard.push_back(Heard{device, param1});
  }
  std::vector<Heard> heard;
};

class TelephonyService : public testing::Test {
 protected:
  // Members are built in declaration order, so dir exists before Options() reads its path, and
  // windows exists before phone receives it.
  TelephonyService() : windows(clock, Options()), phone(windows, 2) {}
  WindowSystemOptions Options() {
    WindowSystemOptions options;
    options.endpointFolder = dir.path() / "endpoints";
    return options;
  }
  // Initialises and opens the first line.
  void Open() {
    // version starts at kTapiVersion2_0 and then bounds the negotiation from above, with
    // kTapiVersion1_3 below; Open takes the version agreed there.
    uint32_t devices = 0, version = kTapiVersion2_0;
    ASSERT_EQ(phone.Initialize(sink, u"Mivo", LINEINITIALIZEEXOPTION_USEHIDDENWINDOW, app, devices, version), 0u);
    EXPECT_EQ(devices, 2u);
    uint32_t negotiated = 0;
    ASSERT_EQ(phone.NegotiateApiVersion(app, 0, kTapiVersion1_3, version, negotiated), 0u);
    ASSERT_EQ(phone.Open(app, 0, line, negotiated, LINECALLPRIVILEGE_OWNER | LINECALLPRIVILEGE_MONITOR,
                         LINEMEDIAMODE_INTERACTIVEVOICE),
              0u);
  }
  // Returns the media mode only when GetCallInfo succeeded and the needed size fits the buffer;
  // otherwise it returns result, which is 0 for a buffer that is merely too small, e.g. size
  // kCallInfoFixedSize against needed kCallInfoFixedSize + 2.
  uint32_t MediaMode(CallHandle call, uint32_t& needed, size_t size = 1328) {
    std::vector<uint8_t> info(size);
    SetCallInfoField(info, kCallInfoTotalSize, static_cast<uint32_t>(size));
    const uint32_t result = phone.GetCallInfo(call, info);
    needed = CallInfoField(info, kCallInfoNeededSize);
    return result == 0 && needed <= size ? CallInfoField(info, kCallInfoMediaMode) : result;
  }

  test::TempDir dir;
  ManualClock clock;
  WindowSystem windows;
  SimulatedTelephony phone;
  RecordingSink sink;
  LineAppHandle app = 0;
  LineHandle line = 0;
};

// Offer and Connect only queue events; RunPending dispatches them in order, and Drop adds
// disconnected then idle.
TEST_F(TelephonyService, EventsArriveBetweenTheLoopsMessagesInTheirOrder) {
  Open();
  phone.Offer(5, true);
  phone.Connect(5);
  EXPECT_TRUE(sink.heard.empty()) << "nothing is called from the network's side";
  windows.RunPending();
  phone.Drop(5);
  windows.RunPending();
  EXPECT_EQ(sink.heard, (std::vector<Heard>{{5, LINECALLSTATE_OFFERING},
                                            {5, LINECALLSTATE_CONNECTED},
                                            {5, LINECALLSTATE_DISCONNECTED},
                                            {5, LINECALLSTATE_IDLE}}));
}

// Offer(5, false) must yield a data-modem call and Dial(6) a voice call; an unknown handle is
// rejected.
TEST_F(TelephonyService, TheCallInformationTellsItsMediaModeAndTheSizeItNeeds) {
  Open();
  phone.Offer(5, false);
  phone.Dial(6);
  uint32_t needed = 0;
  EXPECT_EQ(MediaMode(5, needed), LINEMEDIAMODE_DATAMODEM);
  EXPECT_EQ(needed, kCallInfoFixedSize + 2u);  // the number "5"
  EXPECT_EQ(MediaMode(6, needed), LINEMEDIAMODE_INTERACTIVEVOICE);
  EXPECT_EQ(MediaMode(6, needed, kCallInfoFixedSize), 0u) << "too small: only the size it needs";
  EXPECT_EQ(needed, kCallInfoFixedSize + 2u);
  EXPECT_EQ(MediaMode(99, needed), LINEERR_INVALCALLHANDLE);
}

// Call 1 precedes Initialize and call 2 precedes any open line, so neither is heard; call 4 is
// still queued when Shutdown runs and never arrives, and the application handle is invalid
// afterwards.
TEST_F(TelephonyService, NothingArrivesBeforeTheLineIsOpenOrAfterTheShutdown) {
  phone.Offer(1, true);
  uint32_t devices = 0, version = kTapiVersion2_0;
  ASSERT_EQ(phone.Initialize(sink, u"Mivo", LINEINITIALIZEEXOPTION_USEHIDDENWINDOW, app, devices, version), 0u);
  phone.Offer(2, true);  // registered, but no line open
  LineAppHandle second = 0;
  EXPECT_EQ(phone.Initialize(sink, u"Other", LINEINITIALIZEEXOPTION_USEHIDDENWINDOW, second, devices, version),
            LINEERR_OPERATIONFAILED)
      << "one application at a time";
  ASSERT_EQ(phone.Open(app, 0, line, version, LINECALLPRIVILEGE_MONITOR, LINEMEDIAMODE_INTERACTIVEVOICE), 0u);
  phone.Offer(3, true);
  windows.RunPending();
  phone.Offer(4, true);
  ASSERT_EQ(phone.Shutdown(app), 0u);
  windows.RunPending();
  EXPECT_EQ(sink.heard, (std::vector<Heard>{{3, LINECALLSTATE_OFFERING}}));
  EXPECT_EQ(phone.Open(app, 0, line, version, 0, 0), LINEERR_INVALAPPHANDLE);
}

// A second Close fails because the handle is gone, and an offer after the close is never
// delivered.
TEST_F(TelephonyService, AClosedLineHearsNoMore) {
  Open();
  ASSERT_EQ(phone.Close(line), 0u);
  EXPECT_EQ(phone.Close(line), LINEERR_INVALLINEHANDLE);
  phone.Offer(1, true);
  windows.RunPending();
  EXPECT_TRUE(sink.heard.empty());
}

// All four posted messages run in post order within one RunPending, and the call events they cause
// are dispatched in that same pass; the connect for a missing call adds nothing.
TEST_F(TelephonyService, TheSimulatorWindowMovesCallsAndTheBattery) {
  Open();
  SimulatedPowerSupply power(PowerStatus{100, 0});
  Diagnostics quiet{[](std::string_view) {}};
  Registry registry(dir.path() / "registry", quiet);
  SimulatedSensorService sensors(registry, false, 0);
  StoredSystemVolume volume(registry);
  SimulatorWindow simulator(windows, phone, power, sensors, volume);
  EXPECT_EQ(windows.FindWindow(kSimulatorWindowName, kSimulatorWindowName), simulator.Handle());
  windows.PostMessage(simulator.Handle(), kSimulateCallOffer, 3, 0);
  windows.PostMessage(simulator.Handle(), kSimulateCallConnect, 0, 0);  // call 0 does not exist
  windows.PostMessage(simulator.Handle(), kSimulateCallDrop, 3, 0);
  windows.PostMessage(simulator.Handle(), kSimulateBattery, 15, 1);
  windows.RunPending();
  EXPECT_EQ(sink.heard, (std::vector<Heard>{{3, LINECALLSTATE_OFFERING},
                                            {3, LINECALLSTATE_DISCONNECTED},
                                            {3, LINECALLSTATE_IDLE}}));
  uint32_t needed = 0;
  EXPECT_EQ(MediaMode(3, needed), LINEMEDIAMODE_DATAMODEM);
  // The battery message's two parameters become the power status, and its Changed event is left
  // signalled.
  EXPECT_EQ(power.Status(), (PowerStatus{15, 1}));
  EXPECT_TRUE(power.Changed().Wait(0));
}

}  // namespace
}  // namespace mivo::platform
