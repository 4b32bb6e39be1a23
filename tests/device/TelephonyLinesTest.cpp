// Bringing the telephony lines up and down: the retry while the service restarts, the devices that
// open and those that do not, the call-information buffer that grows, and the shutdown.
#include "device/TelephonyLines.h"

#include <gtest/gtest.h>

#include "DeviceFakes.h"
#include "support/LogCapture.h"

namespace mivo {
namespace {

using namespace platform;

// Discards every line event; these tests watch the fake telephony and the log instead.
class NullSink : public LineEventSink {
 public:
  void OnLineEvent(uint32_t, uint32_t, uintptr_t, uintptr_t, uintptr_t) override {}
};

class TelephonyLinesTest : public testing::Test {
 protected:
  // The log capture needs the clock, which is declared first so that it is built first. Debug
  // logging is turned on so the TAPI messages are recorded.
  TelephonyLinesTest() : log(clock) { ProcessLog().SetDebugOn(true); }

  ManualClock clock;
  test::LogCapture log;
  test::FakeTelephony telephony;
  NullSink sink;
  PhoneState phone;
};

// Device 1 refuses, so only devices 0 and 2 are opened. lines keeps one slot per device, with 0 in
// the refused one's slot, and the refusal is logged with its error.
TEST_F(TelephonyLinesTest, OpensEveryDeviceItCanAsOwnerAndMonitorOfVoiceCalls) {
  telephony.deviceCount = 3;
  telephony.refusingDevices = {1};
  EXPECT_EQ(InitTelephony(phone, telephony, sink, clock), 0u);
  EXPECT_EQ(telephony.opened, (std::vector<uint32_t>{0, 2}));
  EXPECT_EQ(phone.lines, (std::vector<LineHandle>{0x100, 0, 0x102}));
  EXPECT_EQ(log.Messages(), (std::vector<std::string>{"TAPI: Initialized version 0x20000", "TAPI: Error 0x80000048"}));
}

// Ten answers asking for a new try followed by success make 11 initialise calls. A service that
// keeps asking is given up on with LINEERR_REINIT once kTelephonyReinitLimitMs has passed on the
// manual clock, within two pauses of that limit.
TEST_F(TelephonyLinesTest, AServiceThatRestartsIsAskedAgainForFiveSeconds) {
  telephony.reinitAnswers = 10;
  EXPECT_EQ(InitTelephony(phone, telephony, sink, clock), 0u);
  EXPECT_EQ(telephony.initializeCalls, 11);

  PhoneState other;
  test::FakeTelephony restarting;
  restarting.reinitAnswers = 1000;
  const uint32_t start = clock.TickCount();
  EXPECT_EQ(InitTelephony(other, restarting, sink, clock), LINEERR_REINIT);
  EXPECT_GE(clock.TickCount() - start, kTelephonyReinitLimitMs);
  EXPECT_LT(clock.TickCount() - start, kTelephonyReinitLimitMs + 2 * kTelephonyReinitPauseMs);
  EXPECT_EQ(log.Messages().back(), "TAPI: Initialize Fails 0x80000052");
}

TEST_F(TelephonyLinesTest, FailuresAreLoggedAndLeaveNoLinesOpen) {
  struct Case {
    uint32_t devices;
    uint32_t error;
    uint32_t result;
    const char* line;
  };
  // With no devices the result is LINEERR_NODEVICE. A failing initialise returns its own error.
  // Both are logged and open nothing, and each case uses a fresh fake and state.
  for (const Case& c : {Case{0, 0, LINEERR_NODEVICE, "TAPI: There are no devices available"},
                        Case{2, LINEERR_OPERATIONFAILED, LINEERR_OPERATIONFAILED, "TAPI: Initialize Fails 0x80000048"}}) {
    test::FakeTelephony failing;
    failing.deviceCount = c.devices;
    failing.initializeError = c.error;
    PhoneState state;
    EXPECT_EQ(InitTelephony(state, failing, sink, clock), c.result);
    EXPECT_TRUE(state.lines.empty());
    EXPECT_TRUE(failing.opened.empty());
    EXPECT_EQ(log.Messages().back(), c.line);
  }
}

TEST_F(TelephonyLinesTest, ShutdownClosesTheLinesAndForgetsTheCallsButNotWhetherMusicPlayed) {
  telephony.deviceCount = 2;
  telephony.refusingDevices = {0};
  InitTelephony(phone, telephony, sink, clock);
  phone.callActive = phone.ringing = phone.dialling = phone.wasPlaying = true;
  phone.firstCall = 3;
  phone.secondCall = 4;
  ShutdownTelephony(phone, telephony);
  // Only 0x101 is closed; the refused device's 0 slot is skipped.
  EXPECT_EQ(telephony.closed, std::vector<LineHandle>{0x101});
  EXPECT_EQ(telephony.shutdowns, 1);
  EXPECT_TRUE(phone.lines.empty());
  EXPECT_EQ(phone.lineApp, 0u);
  EXPECT_FALSE(phone.callActive || phone.ringing || phone.dialling);
  EXPECT_EQ(phone.firstCall + phone.secondCall, 0u);
  // Shutdown clears the call flags and the call ids but keeps wasPlaying.
  EXPECT_TRUE(phone.wasPlaying);
}

TEST_F(TelephonyLinesTest, TheCallInformationBufferGrowsToTheSizeTheServiceNeeds) {
  telephony.mediaModes = {{1, LINEMEDIAMODE_INTERACTIVEVOICE}, {2, LINEMEDIAMODE_INTERACTIVEVOICE},
                          {3, LINEMEDIAMODE_INTERACTIVEVOICE | LINEMEDIAMODE_DATAMODEM}};
  // A call's information is first read into a 1328-byte buffer. When the service needs more, as
  // call 2 does with 3000 bytes, the read is tried again at that size. A need over
  // kCallInfoMaxSize, and call 4, which the fake does not know, both count as no voice call and
  // log media mode 0.
  telephony.neededSizes = {{2, 3000}, {3, kCallInfoMaxSize + 1}};
  EXPECT_TRUE(IsVoiceCall(telephony, 1));
  EXPECT_EQ(telephony.infoBufferSizes, std::vector<uint32_t>{1328});
  telephony.infoBufferSizes.clear();
  EXPECT_TRUE(IsVoiceCall(telephony, 2));
  EXPECT_EQ(telephony.infoBufferSizes, (std::vector<uint32_t>{1328, 3000}));
  EXPECT_FALSE(IsVoiceCall(telephony, 3)) << "a service that asks for too much is not believed";
  EXPECT_FALSE(IsVoiceCall(telephony, 4)) << "unreadable";
  EXPECT_EQ(log.Messages(), (std::vector<std::string>{"TAPI: IsVoiceCall=0x1 MediaMode=0x4",
                                                      "TAPI: IsVoiceCall=0x1 MediaMode=0x4",
                                                      "TAPI: IsVoiceCall=0x0 MediaMode=0x0",
                                                      "TAPI: IsVoiceCall=0x0 MediaMode=0x0"}));
}

// Voice mixed with data modem does not count as a voice call, and neither does data modem alone.
TEST_F(TelephonyLinesTest, OnlyAPureVoiceCallIsAVoiceCall) {
  telephony.mediaModes = {{1, LINEMEDIAMODE_INTERACTIVEVOICE | LINEMEDIAMODE_DATAMODEM}, {2, LINEMEDIAMODE_DATAMODEM}};
  EXPECT_FALSE(IsVoiceCall(telephony, 1));
  EXPECT_FALSE(IsVoiceCall(telephony, 2));
}

}  // namespace
}  // namespace mivo
