/*
 * Implements the machine's clock, the manual clock and calendar arithmetic. AddMilliseconds turns
 * a LocalTime into a point on the std::chrono system clock, adds the milliseconds and splits the
 * result back into fields, so every carry follows the chrono civil calendar. ManualClock::Now
 * derives its time from the ticks elapsed through that function. SteadyClock takes ticks from the
 * monotonic clock and the date from the local time zone.
 */
#include "platform/Clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace mivo::platform {
namespace {

using namespace std::chrono;

LocalTime FromSystemTime(sys_time<milliseconds> time) {
  // Flooring to whole days leaves a remainder within one day, which hh_mm_ss splits into
  // time-of-day fields.
  sys_days days = floor<std::chrono::days>(time);
  year_month_day date{days};
  hh_mm_ss<milliseconds> clock{time - days};
  LocalTime result;
  result.year = static_cast<uint16_t>(static_cast<int>(date.year()));
  result.month = static_cast<uint16_t>(static_cast<unsigned>(date.month()));
  result.day = static_cast<uint16_t>(static_cast<unsigned>(date.day()));
  // c_encoding counts Sunday as 0, matching LocalTime::dayOfWeek.
  result.dayOfWeek = static_cast<uint16_t>(weekday{days}.c_encoding());
  result.hour = static_cast<uint16_t>(clock.hours().count());
  result.minute = static_cast<uint16_t>(clock.minutes().count());
  result.second = static_cast<uint16_t>(clock.seconds().count());
  result.millisecond = static_cast<uint16_t>(clock.subseconds().count());
  return result;
}

sys_time<milliseconds> ToSystemTime(const LocalTime& time) {
  // dayOfWeek is ignored on the way in and recomputed on the way out.
  sys_days days{year{time.year} / month{time.month} / day{time.day}};
  return days + hours{time.hour} + minutes{time.minute} + seconds{time.second} + milliseconds{time.millisecond};
}

}  // namespace

LocalTime AddMilliseconds(const LocalTime& time, uint64_t ms) {
  // For example, 23:59:59.500 on the last day of a year plus 600 ms becomes 00:00:00.100 on 1
  // January of the next year.
  return FromSystemTime(ToSystemTime(time) + milliseconds{static_cast<int64_t>(ms)});
}

uint32_t SteadyClock::TickCount() const {
  auto sinceBoot = duration_cast<milliseconds>(steady_clock::now().time_since_epoch());
  // Truncating to 32 bits makes the count wrap every 2^32 ms, about 49.7 days.
  return static_cast<uint32_t>(sinceBoot.count());
}

LocalTime SteadyClock::Now() const {
  auto now = time_point_cast<milliseconds>(system_clock::now());
  std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  LocalTime result;
  result.year = static_cast<uint16_t>(local.tm_year + 1900);
  result.month = static_cast<uint16_t>(local.tm_mon + 1);
  result.day = static_cast<uint16_t>(local.tm_mday);
  result.dayOfWeek = static_cast<uint16_t>(local.tm_wday);
  result.hour = static_cast<uint16_t>(local.tm_hour);
  result.minute = static_cast<uint16_t>(local.tm_min);
  // A leap second (tm_sec 60) is shown as the last second of the minute.
  result.second = static_cast<uint16_t>(local.tm_sec > 59 ? 59 : local.tm_sec);
  // The milliseconds come from the same instant that gave the seconds above.
  result.millisecond = static_cast<uint16_t>(now.time_since_epoch().count() % 1000);
  return result;
}

void SteadyClock::Sleep(uint32_t ms) { std::this_thread::sleep_for(milliseconds{ms}); }

ManualClock::ManualClock(uint32_t startTick, LocalTime startTime)
    : tick_(startTick), startTick_(startTick), startTime_(startTime) {}

LocalTime ManualClock::Now() const {
  // Unsigned subtraction stays right across the wrap. For example, with startTick 0xFFFFFF00 and a
  // tick of 0x100, elapsed is 0x200, which is 512 ms.
  uint32_t elapsed = tick_.load() - startTick_;
  return AddMilliseconds(startTime_, elapsed);
}

}  // namespace mivo::platform
