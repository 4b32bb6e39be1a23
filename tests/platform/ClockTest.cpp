#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace mivo::platform {
namespace {

TEST(ManualClock, TicksMoveOnlyWhenMovedAndWrapAt32Bits) {
  ManualClock clock(0xFFFFFF00u);
  EXPECT_EQ(clock.TickCount(), 0xFFFFFF00u);
  clock.Advance(0x80);
  clock.Sleep(0x100);
  EXPECT_EQ(clock.TickCount(), 0x80u);
  EXPECT_EQ(clock.TickCount() - 0xFFFFFF00u, 0x180u);  // differences survive the wrap
  clock.SetTick(5);
  EXPECT_EQ(clock.TickCount(), 5u);
}

TEST(ManualClock, NowIsStartTimePlusElapsedTicksAcrossTheWrap) {
  ManualClock clock(0xFFFFFFF0u, LocalTime{2009, 6, 1, 15, 23, 59, 59, 990});
  EXPECT_EQ(clock.Now(), (LocalTime{2009, 6, 1, 15, 23, 59, 59, 990}));
  clock.Advance(0x20);  // crosses both the tick wrap and midnight
  EXPECT_EQ(clock.Now(), (LocalTime{2009, 6, 2, 16, 0, 0, 0, 22}));
}

TEST(ManualClock, ConcurrentAdvancesAreAllCounted) {
  ManualClock clock;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&clock] {
      for (int i = 0; i < 1000; ++i) clock.Advance(1);
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(clock.TickCount(), 4000u);
}

struct CalendarCase {
  LocalTime start;
  uint64_t ms;
  LocalTime expected;
};

class AddMillisecondsTest : public testing::TestWithParam<CalendarCase> {};

TEST_P(AddMillisecondsTest, CarriesIntoTheCalendar) {
  EXPECT_EQ(AddMilliseconds(GetParam().start, GetParam().ms), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddMillisecondsTest,
    testing::Values(
        // into a leap day (a Friday)
        CalendarCase{{2008, 2, 4, 28, 23, 59, 59, 999}, 1, {2008, 2, 5, 29, 0, 0, 0, 0}},
        // past the end of February in a common year
        CalendarCase{{2009, 2, 6, 28, 12, 0, 0, 0}, 12 * 3600 * 1000ull, {2009, 3, 0, 1, 0, 0, 0, 0}},
        // into a new year
        CalendarCase{{2009, 12, 4, 31, 23, 59, 59, 500}, 500, {2010, 1, 5, 1, 0, 0, 0, 0}},
        // the whole 32-bit tick range: 49 days, 17:02:47.295
        CalendarCase{{2009, 6, 1, 15, 0, 0, 0, 0}, 0xFFFFFFFFull, {2009, 8, 1, 3, 17, 2, 47, 295}},
        // nothing added recomputes nothing
        CalendarCase{{2000, 1, 6, 1, 0, 0, 0, 0}, 0, {2000, 1, 6, 1, 0, 0, 0, 0}}));

TEST(SteadyClock, TicksFollowRealTimeAndNowIsAValidDate) {
  SteadyClock clock;
  uint32_t before = clock.TickCount();
  clock.Sleep(30);
  EXPECT_GE(clock.TickCount() - before, 30u);

  LocalTime now = clock.Now();
  EXPECT_GE(now.year, 2020);
  EXPECT_LE(now.hour, 23);
  EXPECT_LE(now.millisecond, 999);
  // Adding nothing rebuilds the date and its weekday from scratch: a valid date comes back unchanged.
  EXPECT_EQ(AddMilliseconds(now, 0), now);
}

}  // namespace
}  // namespace mivo::platform
