/*
 * Checks a window system's message loop: posting and sending, the quit message, timers, creating,
 * finding and destroying windows, show and focus state, and an outside event source.
 * ManualWindowSystem builds one system on a ManualClock, with one window whose procedure logs each
 * message together with the tick at which it ran. Its `onMessage` hook lets a test post more
 * messages or kill timers from inside the procedure, so a test can check the order in which the
 * loop hands messages out. RealWindowSystem runs on SteadyClock instead and checks waits, wake-ups
 * and CPU use across threads in real time.
 */
#include "platform/WindowSystem.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "support/TempDir.h"

namespace mivo::platform {
namespace {

using namespace std::chrono_literals;

// Message ids that only the tests post; the system gives them no meaning, so where they land in
// the log shows dispatch order.
constexpr uint32_t kPing = 0x8001;
constexpr uint32_t kPong = 0x8002;

// What a window procedure saw: the message, its first parameter and the clock at that moment.
struct Seen {
  uint32_t id;
  uintptr_t wParam;
  uint32_t tick;
  // The defaulted equality lets whole logs be compared with EXPECT_EQ, and the stream operator
  // below prints the id in hex when a comparison fails.
  friend bool operator==(const Seen&, const Seen&) = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& seen) {
  return out << "{0x" << std::hex << seen.id << std::dec << ", " << seen.wParam << ", t=" << seen.tick << "}";
}

// A window system on a manual clock with one window that records what it is sent. `onMessage` lets a
// test react inside the procedure.
class ManualWindowSystem : public testing::Test {
 protected:
  // Members are built in declaration order, so `dir` and `clock` already exist when `windows` is
  // built from them here.
  ManualWindowSystem() : windows(clock, WindowSystemOptions{dir / "mivo", nullptr}) {}

  // The procedure appends to `seen` before it calls the hook, so inside `onMessage` the current
  // message is always `seen.back()`; with no hook the procedure returns 0.
  WindowHandle Create(uint32_t style = 0, std::u16string className = u"Test", std::u16string title = u"Test") {
    return windows.CreateWindow(std::move(className), std::move(title), style,
                                [this](WindowHandle window, uint32_t id, uintptr_t wParam, intptr_t lParam) {
                                  seen.push_back(Seen{id, wParam, clock.TickCount()});
                                  return onMessage ? onMessage(window, id, wParam, lParam) : 0;
                                });
  }

  std::vector<Seen> SeenExcept(uint32_t ignored) const {
    std::vector<Seen> result;
    for (const Seen& s : seen) {
      if (s.id != ignored) result.push_back(s);
    }
    return result;
  }

  test::TempDir dir;
  ManualClock clock;
  WindowSystem windows;
  std::vector<Seen> seen;
  std::function<intptr_t(WindowHandle, uint32_t, uintptr_t, intptr_t)> onMessage;
};

TEST_F(ManualWindowSystem, TwoRepeatingTimersFireInDeadlineOrderWithPostedMessagesFirst) {
  WindowHandle window = Create();
  ASSERT_NE(window, 0u);
  seen.clear();
  // Timer 1029 fires every 60 ticks and 1031 every 1000; the ping posted before the run is
  // dispatched first, at tick 0.
  ASSERT_TRUE(windows.SetTimer(window, 1029, 60));
  ASSERT_TRUE(windows.SetTimer(window, 1031, 1000));
  ASSERT_TRUE(windows.PostMessage(window, kPing, 0, 0));
  // Each slow timer posts two messages, and the first of them posts another: all three must be
  // dispatched before the next timer, in posting order.
  onMessage = [&](WindowHandle w, uint32_t id, uintptr_t wParam, intptr_t) -> intptr_t {
    if (id == WM_TIMER && wParam == 1031) {
      windows.PostMessage(w, kPing, 1, 0);
      windows.PostMessage(w, kPing, 2, 0);
    } else if (id == kPing && wParam == 1) {
      windows.PostMessage(w, kPong, 0, 0);
    }
    return 0;
  };

  // RunFor returns true when no quit message stopped it before the 3000 ticks were used up.
  ASSERT_TRUE(windows.RunFor(3000));

  EXPECT_EQ(clock.TickCount(), 3000u);
  Message left;
  // An empty queue afterwards shows that messages posted from inside procedures were dispatched
  // within the run rather than left over.
  EXPECT_FALSE(windows.PeekMessage(left));
  std::vector<Seen> expected{{kPing, 0, 0}};
  auto slowExpiry = [&](uint32_t t) {
    // kPong is posted while kPing 1 is being handled, after kPing 2 is already queued, so it comes
    // last in each group.
    expected.insert(expected.end(), {{WM_TIMER, 1031, t}, {kPing, 1, t}, {kPing, 2, t}, {kPong, 0, t}});
  };
  uint32_t nextSlow = 1000;
  for (uint32_t t = 60; t <= 3000; t += 60) {
    // A slow expiry falls before the first fast expiry after it: 1000 comes before 1020 and 2000
    // before 2040, since neither is a multiple of 60.
    for (; nextSlow < t; nextSlow += 1000) slowExpiry(nextSlow);
    expected.push_back({WM_TIMER, 1029, t});
    // 3000 is 50 × 60, so at t = 3000 both timers are due, and timer 1029 comes first because it
    // was set first.
    if (nextSlow == t) {  // a tie: the timer that was set first goes first
      slowExpiry(t);
      nextSlow += 1000;
    }
  }
  EXPECT_EQ(seen, expected);
}

TEST_F(ManualWindowSystem, QueueHandsOutPostedMessagesThenQuitThenTimers) {
  WindowHandle window = Create();
  seen.clear();
  windows.SetTimer(window, 7, 0);
  windows.PostMessage(window, kPing, 1, 0);
  // The quit is posted between the two pings, yet both pings are handed out before it; timers come
  // only after the quit.
  windows.PostQuitMessage(3);
  windows.PostMessage(window, kPing, 2, -5);

  Message message;
  ASSERT_TRUE(windows.GetMessage(message));
  EXPECT_EQ(message.id, kPing);
  EXPECT_EQ(message.wParam, 1u);
  ASSERT_TRUE(windows.GetMessage(message));
  EXPECT_EQ(message.lParam, -5);
  // GetMessage returns false for the quit and still fills `message` with WM_QUIT and the exit
  // code.
  EXPECT_FALSE(windows.GetMessage(message));
  EXPECT_EQ(message.id, WM_QUIT);
  EXPECT_EQ(message.wParam, 3u);
  EXPECT_EQ(windows.QuitCode(), 3);
  // After that, the period-0 timer set at the start comes out as a WM_TIMER for its window.
  ASSERT_TRUE(windows.GetMessage(message));  // the quit message is handed out once
  EXPECT_EQ(message.id, WM_TIMER);
  EXPECT_EQ(message.wParam, 7u);
  EXPECT_EQ(message.window, window);
}

TEST_F(ManualWindowSystem, RunStopsAtTheQuitMessage) {
  WindowHandle window = Create();
  onMessage = [&](WindowHandle, uint32_t id, uintptr_t, intptr_t) -> intptr_t {
    if (id == WM_TIMER) windows.PostQuitMessage(9);
    return 0;
  };
  windows.SetTimer(window, 1, 100);
  // The timer posts a quit at tick 100, so RunFor returns false and leaves the clock at 100, not
  // 1000.
  EXPECT_FALSE(windows.RunFor(1000));
  EXPECT_EQ(clock.TickCount(), 100u);
  EXPECT_EQ(windows.QuitCode(), 9);

  // A quit posted after the first has been handed out stops the loop again: RunPending returns
  // false and Run returns the new code.
  windows.PostQuitMessage(4);
  EXPECT_FALSE(windows.RunPending());
  windows.PostQuitMessage(5);
  EXPECT_EQ(windows.Run(), 5);
}

TEST_F(ManualWindowSystem, SettingARunningTimerRestartsItAndKillingStopsIt) {
  WindowHandle window = Create();
  seen.clear();
  windows.SetTimer(window, 1, 100);
  windows.RunFor(60);
  // Setting timer 1 again at tick 60 restarts its period, so it fires at 160 and 260 instead of
  // 100 and 200.
  windows.SetTimer(window, 1, 100);
  windows.RunFor(200);
  EXPECT_EQ(seen, (std::vector<Seen>{{WM_TIMER, 1, 160}, {WM_TIMER, 1, 260}}));
  EXPECT_TRUE(windows.KillTimer(window, 1));
  // A second kill finds no timer and returns false.
  EXPECT_FALSE(windows.KillTimer(window, 1));
  windows.RunFor(1000);
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(ManualWindowSystem, PeriodZeroFiresOnTheNextTurn) {
  WindowHandle window = Create();
  seen.clear();
  // The way the program uses it: a one-shot that kills itself.
  onMessage = [&](WindowHandle w, uint32_t id, uintptr_t wParam, intptr_t) -> intptr_t {
    if (id == WM_TIMER && wParam == 1030) windows.KillTimer(w, 1030);
    return 0;
  };
  windows.SetTimer(window, 1030, 0);
  // A timer of period 0 fires on the next pass; the test expects it to come back every 10 ticks
  // after that, so RunPending still returns.
  windows.SetTimer(window, 1041, 0);  // never killed: repeats, but cannot stall the loop
  EXPECT_TRUE(windows.RunPending());
  EXPECT_EQ(seen, (std::vector<Seen>{{WM_TIMER, 1030, 0}, {WM_TIMER, 1041, 0}}));
  windows.RunFor(25);
  EXPECT_EQ(seen.size(), 4u);  // 1041 again at 10 and 20
}

TEST_F(ManualWindowSystem, TimersCatchUpExactlyAfterTheClockJumped) {
  WindowHandle window = Create();
  seen.clear();
  windows.SetTimer(window, 1, 60);
  // A jump of 3000 ticks on a 60-tick timer makes RunPending deliver each missed expiry: 3000 / 60
  // = 50.
  clock.Advance(3000);
  windows.RunPending();
  EXPECT_EQ(seen.size(), 50u);
  windows.RunFor(60);
  EXPECT_EQ(seen.size(), 51u);
}

TEST_F(ManualWindowSystem, TimersSurviveTheTickWrap) {
  // 0xFFFFFF00 is 256 ticks before the 32-bit counter wraps, so deadlines past 256 ticks wrap
  // around; ten expiries across 1000 ticks show that due times are compared across the wrap.
  clock.SetTick(0xFFFFFF00u);
  WindowSystem wrapped(clock, WindowSystemOptions{dir / "mivo", nullptr});
  int fired = 0;
  WindowHandle window = wrapped.CreateWindow(u"", u"", 0, [&](WindowHandle, uint32_t id, uintptr_t, intptr_t) {
    if (id == WM_TIMER) ++fired;
    return intptr_t{0};
  });
  wrapped.SetTimer(window, 1, 100);
  wrapped.RunFor(1000);
  EXPECT_EQ(fired, 10);
  // The unsigned sum wraps to 744, which is the value the clock reads after the run.
  EXPECT_EQ(clock.TickCount(), 0xFFFFFF00u + 1000u);
}

TEST_F(ManualWindowSystem, CreateSendsCreateAndMinusOneFailsIt) {
  // A procedure that returns -1 from WM_CREATE makes CreateWindow return 0; the window cannot be
  // found and its endpoint entry is removed again.
  onMessage = [](WindowHandle, uint32_t id, uintptr_t, intptr_t) -> intptr_t { return id == WM_CREATE ? -1 : 0; };
  EXPECT_EQ(Create(0, u"Mivo", u"Mivo"), 0u);
  EXPECT_EQ(seen, (std::vector<Seen>{{WM_CREATE, 0, 0}}));
  EXPECT_EQ(windows.FindWindow(u"Mivo", u"Mivo"), 0u);
  EXPECT_TRUE(std::filesystem::is_empty(dir / "mivo"));  // its endpoint is gone too

  onMessage = nullptr;
  WindowHandle window = Create(0, u"Mivo", u"Mivo");
  ASSERT_NE(window, 0u);
  // Handles keep the low bit clear; the send and foreground tests below pass `window | 1` and
  // still reach the same window.
  EXPECT_EQ(window & 1, 0u);
  EXPECT_TRUE(windows.IsWindow(window));
  EXPECT_EQ(windows.FindWindow(u"Mivo", u"Mivo"), window);
  // Leaving the class or the title out matches any value, while the title comparison is
  // case-sensitive, as the "mivo" lookup shows.
  EXPECT_EQ(windows.FindWindow(std::nullopt, u"Mivo"), window);
  EXPECT_EQ(windows.FindWindow(u"Mivo", std::nullopt), window);
  EXPECT_EQ(windows.FindWindow(u"Mivo", u"mivo"), 0u);
}

TEST_F(ManualWindowSystem, DestroyingAWindowSendsDestroyAndForgetsItsTimersAndMessages) {
  WindowHandle window = Create(0, u"Mivo", u"Mivo");
  ASSERT_FALSE(std::filesystem::is_empty(dir / "mivo"));
  windows.SetTimer(window, 1, 10);
  windows.PostMessage(window, kPing, 0, 0);
  seen.clear();
  onMessage = [&](WindowHandle w, uint32_t id, uintptr_t, intptr_t) -> intptr_t {
    if (id == WM_DESTROY) {
      // A DestroyWindow call made while WM_DESTROY is being handled returns false, so the window
      // gets only one WM_DESTROY.
      EXPECT_FALSE(windows.DestroyWindow(w));  // no second WM_DESTROY
    }
    return 0;
  };

  EXPECT_TRUE(windows.DestroyWindow(window));
  EXPECT_EQ(seen, (std::vector<Seen>{{WM_DESTROY, 0, 0}}));
  EXPECT_FALSE(windows.IsWindow(window));
  EXPECT_FALSE(windows.PostMessage(window, kPing, 0, 0));
  EXPECT_FALSE(windows.SetTimer(window, 2, 10));
  EXPECT_EQ(windows.SendMessage(window, kPing, 0, 0), 0);
  // The 10-tick timer and the posted ping died with the window, so nothing more is logged during
  // 100 ticks.
  EXPECT_TRUE(windows.RunFor(100));
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_TRUE(std::filesystem::is_empty(dir / "mivo"));
}

TEST_F(ManualWindowSystem, DefaultProcedureDestroysOnClose) {
  WindowHandle window = Create();
  onMessage = [&](WindowHandle w, uint32_t id, uintptr_t wParam, intptr_t lParam) {
    // Every message goes to the default procedure, which turns a posted WM_CLOSE into destruction
    // once RunPending dispatches it.
    return windows.DefWindowProc(w, id, wParam, lParam);
  };
  windows.PostMessage(window, WM_CLOSE, 0, 0);
  windows.RunPending();
  EXPECT_FALSE(windows.IsWindow(window));
}

TEST_F(ManualWindowSystem, SendMessageReturnsTheProcedureResult) {
  WindowHandle window = Create();
  onMessage = [](WindowHandle, uint32_t id, uintptr_t wParam, intptr_t lParam) -> intptr_t {
    return id == WM_FORWARDMSG ? static_cast<intptr_t>(wParam) + lParam : 0;
  };
  EXPECT_EQ(windows.SendMessage(window, WM_FORWARDMSG, 40, 2), 42);
  // The handle with the low bit set reaches the same procedure: 1 + 1 = 2. Handle 0 gives 0 on
  // send, and a post to it fails.
  EXPECT_EQ(windows.SendMessage(window | 1, WM_FORWARDMSG, 1, 1), 2);
  EXPECT_EQ(windows.SendMessage(0, WM_FORWARDMSG, 1, 1), 0);
  EXPECT_FALSE(windows.PostMessage(0, kPing, 0, 0));
}

TEST_F(ManualWindowSystem, StyleBitsAndShowStates) {
  // Without WS_VISIBLE the window starts hidden; WS_DISABLED starts it disabled.
  WindowHandle window = Create(WS_DISABLED);
  EXPECT_FALSE(windows.IsWindowEnabled(window));
  EXPECT_FALSE(windows.IsWindowVisible(window));
  windows.EnableWindow(window, true);
  windows.ShowWindow(window, ShowCommand::Show);
  EXPECT_TRUE(windows.IsWindowEnabled(window));
  EXPECT_TRUE(windows.IsWindowVisible(window));
  // Minimizing keeps the window visible; hiding clears both visible and minimized; showing again
  // leaves it not minimized.
  windows.ShowWindow(window, ShowCommand::Minimize);
  EXPECT_TRUE(windows.IsWindowVisible(window));
  EXPECT_TRUE(windows.IsWindowMinimized(window));
  windows.ShowWindow(window, ShowCommand::Hide);
  EXPECT_FALSE(windows.IsWindowVisible(window));
  EXPECT_FALSE(windows.IsWindowMinimized(window));
  windows.ShowWindow(window, ShowCommand::Show);
  EXPECT_TRUE(windows.IsWindowVisible(window));
  EXPECT_FALSE(windows.IsWindowMinimized(window));
  EXPECT_FALSE(windows.ShowWindow(window + 0x1000, ShowCommand::Show));
}

TEST_F(ManualWindowSystem, FocusMovesArePostedToBothWindows) {
  WindowHandle first = Create(WS_VISIBLE, u"A", u"A");
  WindowHandle second = Create(WS_VISIBLE, u"B", u"B");
  std::vector<std::pair<WindowHandle, Seen>> log;
  onMessage = [&](WindowHandle w, uint32_t, uintptr_t, intptr_t) -> intptr_t {
    // `seen.back()` is the message now being handled, because the procedure logged it before
    // calling this hook.
    log.emplace_back(w, seen.back());
    return 0;
  };

  // Foreground also takes focus: `first` gets WM_SETFOCUS with wParam 0 because nothing had focus
  // before.
  EXPECT_TRUE(windows.SetForegroundWindow(first | 1));  // the "with owned windows" form
  EXPECT_EQ(windows.GetForegroundWindow(), first);
  // SetFocus returns the window that had focus; the moving window is named in wParam of both the
  // kill and set messages.
  EXPECT_EQ(windows.SetFocus(second), first);
  EXPECT_EQ(windows.SetFocus(second), second);  // no change, no messages
  // Minimizing the focused window drops focus to 0 and posts WM_KILLFOCUS with wParam 0, but the
  // foreground stays `first`.
  windows.ShowWindow(second, ShowCommand::Minimize);
  EXPECT_EQ(windows.GetFocus(), 0u);
  // Focus messages are posted, not sent, so the log stays empty until this dispatch; the clock
  // never moved, so every tick is 0.
  windows.RunPending();

  using Entry = std::pair<WindowHandle, Seen>;
  EXPECT_EQ(log, (std::vector<Entry>{{first, {WM_SETFOCUS, 0, 0}},
                                     {first, {WM_KILLFOCUS, second, 0}},
                                     {second, {WM_SETFOCUS, first, 0}},
                                     {second, {WM_KILLFOCUS, 0, 0}}}));
  EXPECT_EQ(windows.GetForegroundWindow(), first);
}

// A stand-in for an outside event queue: delivers one scripted event per wait and records the limits.
class ScriptedEventSource final : public EventSource {
 public:
  explicit ScriptedEventSource(WindowSystem& windows, WindowHandle window) : windows_(windows), window_(window) {}

  // Each wait records its time limit and posts one click at (10, 20), so the loop always finds a
  // message after waiting once.
  void WaitForEvents(std::optional<uint32_t> timeoutMs) override {
    limits.push_back(timeoutMs);
    windows_.PostMessage(window_, WM_LBUTTONDOWN, 0, MakePointParam(10, 20));
  }
  void Wake() override { ++wakes; }

  std::vector<std::optional<uint32_t>> limits;
  std::atomic<int> wakes{0};

 private:
  WindowSystem& windows_;
  WindowHandle window_;
};

// With no timers and an empty queue, GetMessage waits with no limit, which is recorded as nullopt.
TEST_F(ManualWindowSystem, AnOutsideEventSourceFeedsTheLoop) {
  WindowHandle window = Create();
  ScriptedEventSource source(windows, window);
  windows.SetEventSource(&source);
  Message message;
  ASSERT_TRUE(windows.GetMessage(message));
  EXPECT_EQ(message.id, WM_LBUTTONDOWN);
  EXPECT_EQ(PointParamY(message.lParam), 20);
  EXPECT_EQ(source.limits, (std::vector<std::optional<uint32_t>>{std::nullopt}));
  // The click posted from inside the wait calls Wake on the same source.
  EXPECT_GE(source.wakes, 1);  // its own post woke it
  // The source is a local that dies before the fixture's system, so it is detached here and the
  // system no longer points to it.
  windows.SetEventSource(nullptr);
}

class RealWindowSystem : public testing::Test {
 protected:
  RealWindowSystem() : windows(clock, WindowSystemOptions{dir / "mivo", nullptr}) {
    // This procedure records only timer ids, so each test can count expiries.
    window = windows.CreateWindow(u"", u"", 0, [this](WindowHandle, uint32_t id, uintptr_t wParam, intptr_t) {
      if (id == WM_TIMER) timerIds.push_back(static_cast<uint32_t>(wParam));
      return intptr_t{0};
    });
  }

  test::TempDir dir;
  SteadyClock clock;
  WindowSystem windows;
  WindowHandle window = 0;
  std::vector<uint32_t> timerIds;
};

// Sums user and system CPU time of the calling thread from getrusage: seconds × 1000 plus
// microseconds / 1000.
double ThreadCpuMilliseconds() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

TEST_F(RealWindowSystem, GetMessageSleepsUntilAPostFromAnotherThread) {
  // The post comes 300 ms later from another thread; until then the main thread is blocked inside
  // GetMessage.
  std::thread poster([this] {
    std::this_thread::sleep_for(300ms);
    windows.PostMessage(window, kPing, 5, 0);
  });
  double cpuBefore = ThreadCpuMilliseconds();
  Message message;
  ASSERT_TRUE(windows.GetMessage(message));
  double cpuUsed = ThreadCpuMilliseconds() - cpuBefore;
  poster.join();
  EXPECT_EQ(message.id, kPing);
  EXPECT_EQ(message.wParam, 5u);
  // Under 150 ms of CPU during a 300 ms wait means GetMessage slept rather than polling.
  EXPECT_LT(cpuUsed, 150.0) << "the loop spun while it waited";
}

TEST_F(RealWindowSystem, GetMessageWakesForTheTimerDeadline) {
  windows.SetTimer(window, 1, 50);
  auto start = std::chrono::steady_clock::now();
  Message message;
  ASSERT_TRUE(windows.GetMessage(message));
  EXPECT_EQ(message.id, WM_TIMER);
  // The bound is 49 ms rather than 50, which leaves room for clock rounding.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 49ms);
}

TEST_F(RealWindowSystem, TimerSetFromAnotherThreadShortensTheWait) {
  // A 600000 ms timer would hold the wait for ten minutes, so the test can only pass if the timer
  // set from the other thread shortens the wait.
  windows.SetTimer(window, 1, 600000);
  std::thread setter([this] {
    std::this_thread::sleep_for(20ms);
    windows.SetTimer(window, 2, 10);
  });
  Message message;
  ASSERT_TRUE(windows.GetMessage(message));
  setter.join();
  EXPECT_EQ(message.id, WM_TIMER);
  EXPECT_EQ(message.wParam, 2u);
}

TEST_F(RealWindowSystem, ALateLoopGetsOneExpiryNotABurst) {
  windows.SetTimer(window, 1, 100);
  // About four periods pass with no loop running, yet the steady-clock system delivers a single
  // expiry, unlike the 50 after a manual clock jump.
  std::this_thread::sleep_for(450ms);
  windows.RunPending();
  EXPECT_EQ(timerIds, std::vector<uint32_t>{1});
}

TEST_F(RealWindowSystem, RunForRunsForRealTime) {
  windows.SetTimer(window, 1, 30);
  auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(windows.RunFor(200));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 199ms);
  EXPECT_GE(timerIds.size(), 1u);
  // A 30 ms period fits at most six expiries in 200 ms; seven leaves slack for timing jitter.
  EXPECT_LE(timerIds.size(), 7u);
}

}  // namespace
}  // namespace mivo::platform
