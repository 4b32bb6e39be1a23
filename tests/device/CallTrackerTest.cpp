// What calls do to the music: the line events of a call as the telephony service reports them, and
// the pause, the minimised player and the resume timer that follow.
#include "device/CallTracker.h"

#include <gtest/gtest.h>

#include "DeviceFakes.h"
#include "common/TimerIds.h"
#include "support/LogCapture.h"

namespace mivo {
namespace {

using namespace platform;

// Two voice call handles and one data call handle, matched to their media modes in the fake
// telephony.
constexpr CallHandle kCall = 7;
constexpr CallHandle kSecond = 8;
constexpr CallHandle kData = 9;

class CallTrackerTest : public testing::Test {
 protected:
  // Handles absent from this table have no media mode in the fake, so reading their call
  // information fails.
  CallTrackerTest() {
    telephony.mediaModes = {{kCall, LINEMEDIAMODE_INTERACTIVEVOICE},
                            {kSecond, LINEMEDIAMODE_INTERACTIVEVOICE},
                            {kData, LINEMEDIAMODE_DATAMODEM}};
  }

  void Event(CallHandle call, uint32_t state) {
    // Each event goes to a new CallTracker, so everything kept between events lives in phone,
    // settings, host and the window's timers.
    CallTracker(phone, settings, host, telephony, *window.windows, window.window).OnLineEvent(call, LINE_CALLSTATE, state);
  }
  // The timers that expired within ms from now, with their ticks counted from now.
  std::vector<std::pair<uint32_t, uint32_t>> TimersWithin(uint32_t ms) {
    // Ticks of the expired timers are rewritten relative to the start, so a resume at 2500 fires
    // 2.5 s after the call ended.
    const uint32_t start = window.clock.TickCount();
    window.expired.clear();
    window.windows->RunFor(ms);
    for (auto& [id, tick] : window.expired) tick -= start;
    return window.expired;
  }

  PhoneState phone;
  Settings settings;
  test::RecordingDeviceHost host;
  test::FakeTelephony telephony;
  test::TimerWindow window;
};

using Timers = std::vector<std::pair<uint32_t, uint32_t>>;

TEST_F(CallTrackerTest, ARejectedCallPausesAndPlaysAgainAfterTwoAndAHalfSeconds) {
  test::LogCapture log(window.clock);
  ProcessLog().SetDebugOn(true);
  Event(kCall, LINECALLSTATE_OFFERING);
  // Ringing minimises the player before pausing, and wasPlaying records that music was playing so
  // the end of the call can resume it.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"MinimizePlayer", "Pause"}));
  EXPECT_TRUE(phone.ringing);
  EXPECT_TRUE(phone.wasPlaying);
  Event(kCall, LINECALLSTATE_DISCONNECTED);
  EXPECT_FALSE(phone.ringing);
  EXPECT_EQ(TimersWithin(5000), (Timers{{kTimerResumeAfterCall, 2500}}));
  // The debug log holds the earlier play state and the voice check made when the call ended.
  EXPECT_EQ(log.Messages(), (std::vector<std::string>{"prev play 1", "TAPI: IsVoiceCall=0x1 MediaMode=0x4"}));
}

TEST_F(CallTrackerTest, MusicPausedBeforeTheCallStaysPaused) {
  host.paused = true;
  phone.wasPlaying = true;  // from an earlier call
  Event(kCall, LINECALLSTATE_OFFERING);
  EXPECT_EQ(host.calls, std::vector<std::string>{"MinimizePlayer"});
  // Music that was already paused clears the leftover wasPlaying, so the end of the call sets no
  // resume.
  EXPECT_FALSE(phone.wasPlaying);
  Event(kCall, LINECALLSTATE_CONNECTED);
  Event(kCall, LINECALLSTATE_DISCONNECTED);
  EXPECT_EQ(TimersWithin(5000), Timers{});
}

TEST_F(CallTrackerTest, AWaitingCallKeepsTheMusicPausedUntilTheLastCallEnds) {
  Event(kCall, LINECALLSTATE_OFFERING);
  Event(kCall, LINECALLSTATE_CONNECTED);
  EXPECT_TRUE(phone.callActive);
  Event(kSecond, LINECALLSTATE_OFFERING);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"MinimizePlayer", "Pause"})) << "the second call pauses nothing";
  Event(kSecond, LINECALLSTATE_CONNECTED);
  // The first connected call stays firstCall and the later one becomes secondCall.
  EXPECT_EQ(phone.firstCall, kCall);
  EXPECT_EQ(phone.secondCall, kSecond);
  Event(kCall, LINECALLSTATE_DISCONNECTED);
  EXPECT_TRUE(phone.callActive);
  // The first call ending while the second is still active sets no resume.
  EXPECT_EQ(TimersWithin(5000), Timers{});
  Event(kSecond, LINECALLSTATE_DISCONNECTED);
  EXPECT_FALSE(phone.callActive);
  EXPECT_EQ(TimersWithin(5000), (Timers{{kTimerResumeAfterCall, 2500}}));
}

TEST_F(CallTrackerTest, TheSecondCallEndingFirstLeavesTheFirstConnected) {
  Event(kCall, LINECALLSTATE_CONNECTED);
  Event(kSecond, LINECALLSTATE_CONNECTED);
  Event(kCall, LINECALLSTATE_CONNECTED);  // connected again: not a third call
  EXPECT_EQ(phone.secondCall, kSecond);
  Event(kSecond, LINECALLSTATE_DISCONNECTED);
  // secondCall returns to 0 when that call ends.
  EXPECT_EQ(phone.secondCall, 0u);
  EXPECT_TRUE(phone.callActive);
  Event(kCall, LINECALLSTATE_DISCONNECTED);
  EXPECT_FALSE(phone.callActive);
}

TEST_F(CallTrackerTest, AnOutgoingCallCancelledBeforeItConnectsResumes) {
  // Dialling pauses the music just as ringing does.
  Event(kCall, LINECALLSTATE_DIALING);
  EXPECT_TRUE(phone.dialling);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"MinimizePlayer", "Pause"}));
  Event(kCall, LINECALLSTATE_DISCONNECTED);
  EXPECT_FALSE(phone.dialling);
  EXPECT_EQ(TimersWithin(5000), (Timers{{kTimerResumeAfterCall, 2500}}));
}

TEST_F(CallTrackerTest, ResumeAfterCallOffKeepsTheMusicPaused) {
  // With ResumeAfterCall 0, the end of a call sets no timer and the music stays paused.
  settings.ResumeAfterCall = 0;
  Event(kCall, LINECALLSTATE_OFFERING);
  Event(kCall, LINECALLSTATE_DISCONNECTED);
  EXPECT_EQ(TimersWithin(5000), Timers{});
  EXPECT_TRUE(host.paused);
}

TEST_F(CallTrackerTest, ADataCallRingsLikeAnyCallButItsEndOnlyRestartsTheTelephony) {
  Event(kData, LINECALLSTATE_OFFERING);  // no time to ask while it rings
  EXPECT_EQ(host.calls, (std::vector<std::string>{"MinimizePlayer", "Pause"}));
  Event(kData, LINECALLSTATE_DIALING);
  Event(kData, LINECALLSTATE_CONNECTED);
  // A data call's dial and connect states count as neither an active nor an outgoing call.
  EXPECT_FALSE(phone.callActive);
  EXPECT_FALSE(phone.dialling);
  Event(kData, LINECALLSTATE_DISCONNECTED);
  EXPECT_TRUE(phone.ringing) << "only the restart clears the tracking";
  // Its end sets the telephony restart timer at once, with delay 0, instead of a resume.
  EXPECT_EQ(TimersWithin(5000), (Timers{{kTimerTelephonyRestart, 0}}));
  EXPECT_EQ(host.calls.size(), 2u);
}

TEST_F(CallTrackerTest, ACallWhoseInformationCannotBeReadCountsAsNoVoiceCall) {
  // Handle 42 has no media mode in the fake; the failed lookup is treated as no voice call and
  // restarts the telephony.
  Event(42, LINECALLSTATE_DISCONNECTED);
  EXPECT_EQ(TimersWithin(5000), (Timers{{kTimerTelephonyRestart, 0}}));
}

TEST_F(CallTrackerTest, ACallDuringTheLastOnesResumeWaitDoesNotStartTheMusicInTheMiddleOfIt) {
  Event(kCall, LINECALLSTATE_OFFERING);
  Event(kCall, LINECALLSTATE_DISCONNECTED);
  window.windows->RunFor(1000);
  Event(kSecond, LINECALLSTATE_OFFERING);  // the music is still paused by the first call
  EXPECT_TRUE(phone.wasPlaying) << "it was playing before the first call";
  // Ringing again cancels the resume pending from the first call, while wasPlaying keeps its
  // value.
  EXPECT_EQ(TimersWithin(5000), Timers{}) << "the first call's resume is off";
  Event(kSecond, LINECALLSTATE_DISCONNECTED);
  EXPECT_EQ(TimersWithin(5000), (Timers{{kTimerResumeAfterCall, 2500}}));
}

TEST_F(CallTrackerTest, OtherMessagesAndStatesChangeNothing) {
  // A line message other than the call-state one is ignored, and so is the idle state.
  CallTracker(phone, settings, host, telephony, *window.windows, window.window).OnLineEvent(kCall, 1, LINECALLSTATE_OFFERING);
  Event(kCall, LINECALLSTATE_IDLE);
  EXPECT_EQ(host.calls, std::vector<std::string>{});
  EXPECT_FALSE(phone.ringing);
}

}  // namespace
}  // namespace mivo
