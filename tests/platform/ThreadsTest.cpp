/*
 * Tests the thread primitives: Event in auto-reset form, where one successful wait clears it, and
 * in manual-reset form, which stays set until Reset; Pulse, which reaches only threads already
 * waiting; WaitForEither, which returns 0 or 1 for the first signalled event or kWaitTimeout; and
 * Thread, which runs a body at a priority, joins with or without a limit, moves, and joins when
 * destroyed. Wait limits are in milliseconds. Because a pulse sent before a thread waits is lost,
 * the pulse tests retry with sleeps or Eventually.
 */
#include "platform/Threads.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace mivo::platform {
namespace {

using namespace std::chrono_literals;

// Generous bound for anything that should happen "at once" on a loaded machine.
constexpr auto kPatience = 10s;

// Polls condition every millisecond and returns true as soon as it holds, or false once kPatience
// has passed without it.
template <typename Condition>
bool Eventually(Condition condition) {
  auto give_up = std::chrono::steady_clock::now() + kPatience;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// Starts set, so the first Wait(0) succeeds and clears it; two Sets in a row still allow only one
// wait.
TEST(Event, AutoResetReleasesOneWaitThenClears) {
  Event event(EventReset::Auto, true);
  EXPECT_TRUE(event.Wait(0));
  EXPECT_FALSE(event.Wait(0));
  event.Set();
  event.Set();  // signals do not add up
  EXPECT_TRUE(event.Wait(0));
  EXPECT_FALSE(event.Wait(0));
}

TEST(Event, ManualResetStaysSignalledUntilReset) {
  Event event(EventReset::Manual, false);
  EXPECT_FALSE(event.Wait(0));
  event.Set();
  EXPECT_TRUE(event.Wait(0));
  EXPECT_TRUE(event.Wait(kInfinite));
  event.Reset();
  EXPECT_FALSE(event.Wait(0));
}

// The wait must fail and last at least its 40 ms.
TEST(Event, WaitGivesUpAfterItsLimit) {
  Event event(EventReset::Manual, false);
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(event.Wait(40));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 40ms);
}

TEST(Event, SetFromAnotherThreadWakesAnUnlimitedWait) {
  Event event(EventReset::Auto, false);
  std::thread setter([&event] {
    std::this_thread::sleep_for(20ms);
    event.Set();
  });
  EXPECT_TRUE(event.Wait(kInfinite));
  setter.join();
  EXPECT_FALSE(event.Wait(0));  // the waiter consumed the signal
}

// Even an event that starts set is left clear by a pulse nobody waits for, in both reset modes.
TEST(Event, PulseWithoutWaiterIsLost) {
  for (EventReset reset : {EventReset::Manual, EventReset::Auto}) {
    Event event(reset, true);
    event.Pulse();
    EXPECT_FALSE(event.Wait(0));
  }
}

TEST(Event, PulseReleasesEveryWaiterOfAManualEventAndLeavesItClear) {
  Event event(EventReset::Manual, false);
  std::atomic<int> released{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 3; ++i) {
    waiters.emplace_back([&] {
      if (event.Wait(kInfinite)) ++released;
    });
  }
  // A pulse only reaches threads that already wait, so pulse until all three got through.
  EXPECT_TRUE(Eventually([&] {
    event.Pulse();
    return released == 3;
  }));
  for (auto& waiter : waiters) waiter.join();
  EXPECT_FALSE(event.Wait(0));
}

// Each waiter counts started before calling Wait, so it may not yet wait when the first pulse
// comes; hence up to 20 pulses, each followed by up to 500 ms for a release, and then 50 ms to
// show that no second waiter gets through.
TEST(Event, PulseReleasesOneWaiterOfAnAutoEvent) {
  Event event(EventReset::Auto, false);
  std::atomic<int> started{0};
  std::atomic<int> released{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 2; ++i) {
    waiters.emplace_back([&] {
      ++started;
      if (event.Wait(kInfinite)) ++released;
    });
  }
  ASSERT_TRUE(Eventually([&] { return started == 2; }));
  // Each pulse gets time to be seen before the next, so that no second pulse is ever sent while the
  // first released thread is still on its way.
  bool oneReleased = false;
  for (int attempt = 0; attempt < 20 && !oneReleased; ++attempt) {
    std::this_thread::sleep_for(20ms);
    event.Pulse();
    for (int wait = 0; wait < 500 && released == 0; ++wait) std::this_thread::sleep_for(1ms);
    oneReleased = released > 0;
  }
  ASSERT_TRUE(oneReleased);
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(released, 1);
  event.Set();
  for (auto& waiter : waiters) waiter.join();
  EXPECT_EQ(released, 2);
  EXPECT_FALSE(event.Wait(0));  // the Set went to the waiter, not into the event
}

// expected is the index WaitForEither should return, or kWaitTimeout; secondStillSet says whether
// second must still be signalled afterwards.
struct EitherCase {
  bool firstSet;
  bool secondSet;
  int expected;
  bool secondStillSet;
};

class WaitForEitherTest : public testing::TestWithParam<EitherCase> {};

TEST_P(WaitForEitherTest, ReturnsTheFirstSignalledAndConsumesOnlyThat) {
  const EitherCase& c = GetParam();
  Event first(EventReset::Auto, c.firstSet);
  Event second(EventReset::Auto, c.secondSet);
  EXPECT_EQ(WaitForEither(first, second, 10), c.expected);
  EXPECT_FALSE(first.Wait(0));
  EXPECT_EQ(second.Wait(0), c.secondStillSet);
}

// With both set, the first wins and the second keeps its signal, since only the returned event is
// consumed.
INSTANTIATE_TEST_SUITE_P(Cases, WaitForEitherTest,
                         testing::Values(EitherCase{true, false, 0, false}, EitherCase{false, true, 1, false},
                                         EitherCase{true, true, 0, true},
                                         EitherCase{false, false, kWaitTimeout, false}));

TEST(WaitForEither, WakesForTheSecondEventSetByAnotherThread) {
  Event work(EventReset::Manual, false);
  Event stop(EventReset::Manual, false);
  std::thread stopper([&stop] {
    std::this_thread::sleep_for(20ms);
    stop.Set();
  });
  EXPECT_EQ(WaitForEither(work, stop, kInfinite), 1);
  stopper.join();
  EXPECT_TRUE(stop.Wait(0));  // manual reset: still signalled
}

TEST(WaitForEither, AutoSignalsArrivingTogetherAreNotLost) {
  // Two producers set two auto events while a consumer keeps taking one at a time: every round must
  // account for both signals.
  Event first(EventReset::Auto, false);
  Event second(EventReset::Auto, false);
  for (int round = 0; round < 200; ++round) {
    std::thread a([&] { first.Set(); });
    std::thread b([&] { second.Set(); });
    // Both waits in a round must succeed with different indices, so neither signal is lost nor
    // taken twice even when the two Sets race the first wait.
    int one = WaitForEither(first, second, 10000);
    int other = WaitForEither(first, second, 10000);
    a.join();
    b.join();
    ASSERT_NE(one, kWaitTimeout);
    ASSERT_NE(other, kWaitTimeout);
    ASSERT_NE(one, other) << "round " << round;
  }
}

// JoinFor(20) fails while the body blocks; once the body ends JoinFor succeeds, leaves the thread
// unjoinable, and succeeds at once when called again.
TEST(Thread, JoinForReportsWhetherTheBodyEnded) {
  Event release(EventReset::Manual, false);
  auto thread = Thread::Start([&release] { release.Wait(kInfinite); }, ThreadPriority::Normal);
  ASSERT_TRUE(thread);
  EXPECT_TRUE(thread->Joinable());
  EXPECT_FALSE(thread->JoinFor(20));
  EXPECT_TRUE(thread->Joinable());
  release.Set();
  EXPECT_TRUE(thread->JoinFor(10000));
  EXPECT_FALSE(thread->Joinable());
  EXPECT_TRUE(thread->JoinFor(0));
}

TEST(Thread, DestroyingARunningThreadWaitsForIt) {
  std::atomic<bool> finished{false};
  {
    auto thread = Thread::Start(
        [&finished] {
          std::this_thread::sleep_for(50ms);
          finished = true;
        },
        ThreadPriority::Default);
    ASSERT_TRUE(thread);
  }
  EXPECT_TRUE(finished);
}

// Moving leaves the source unjoinable; the body then finishes under a second move into a
// default-constructed Thread, whose Join waits for it.
TEST(Thread, MovedThreadIsOwnedByItsNewHolder) {
  std::atomic<bool> finished{false};
  Event release(EventReset::Manual, false);
  auto started = Thread::Start(
      [&] {
        release.Wait(kInfinite);
        finished = true;
      },
      ThreadPriority::Normal);
  ASSERT_TRUE(started);
  Thread holder = std::move(*started);
  EXPECT_FALSE(started->Joinable());
  EXPECT_TRUE(holder.Joinable());
  Thread other;
  release.Set();
  other = std::move(holder);
  other.Join();
  EXPECT_TRUE(finished);
}

// Lowest must raise the nice value by 10, capped at 19, the highest Linux allows: a parent at 0
// gives 10 and one at 15 gives 19, while the calling thread's value stays unchanged.
TEST(Thread, LowestPriorityRaisesTheNiceValueOfThatThreadOnly) {
  int parentNice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
  std::atomic<int> childNice{-100};
  auto thread = Thread::Start([&] { childNice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())); },
                              ThreadPriority::Lowest);
  ASSERT_TRUE(thread);
  thread->Join();
  EXPECT_EQ(childNice, std::min(parentNice + 10, 19));
  EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())), parentNice);
}

}  // namespace
}  // namespace mivo::platform
