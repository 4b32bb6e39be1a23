// Time as the program sees it: a millisecond tick count that wraps like a 32-bit counter, the local
// time of day, and sleeping. The real clock follows the machine; the manual clock only moves when a
// test (or the message loop driving a scenario) moves it, so timed behaviour is exact and fast.
#pragma once

#include <atomic>
#include <cstdint>

namespace mivo::platform {

// A calendar date and time of day. dayOfWeek counts from Sunday = 0.
struct LocalTime {
  uint16_t year = 0;
  uint16_t month = 0;  // 1..12
  uint16_t dayOfWeek = 0;
  uint16_t day = 0;  // 1..31
  uint16_t hour = 0;
  uint16_t minute = 0;
  uint16_t second = 0;
  uint16_t millisecond = 0;

  friend bool operator==(const LocalTime&, const LocalTime&) = default;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds on a steady clock, wrapping at 2^32. Compare ticks by unsigned difference.
  virtual uint32_t TickCount() const = 0;
  virtual LocalTime Now() const = 0;
  virtual void Sleep(uint32_t ms) = 0;
};

// The machine's clocks: ticks from the monotonic clock, time of day in the local time zone.
class SteadyClock final : public Clock {
 public:
  uint32_t TickCount() const override;
  LocalTime Now() const override;
  void Sleep(uint32_t ms) override;
};

// A clock that stands still until it is moved. Now() is the start time plus the ticks elapsed since
// construction (modulo 2^32). Sleep advances the clock instead of blocking. Reads and moves are
// thread-safe.
class ManualClock final : public Clock {
 public:
  // Monday, 15 June 2009, 10:00:00.000.
  static constexpr LocalTime kDefaultStart{2009, 6, 1, 15, 10, 0, 0, 0};

  explicit ManualClock(uint32_t startTick = 0, LocalTime startTime = kDefaultStart);

  uint32_t TickCount() const override { return tick_.load(); }
  LocalTime Now() const override;
  void Sleep(uint32_t ms) override { Advance(ms); }

  void Advance(uint32_t ms) { tick_.fetch_add(ms); }
  // Jumps to a tick (for example just before the 32-bit wrap). Meant for setting a starting point:
  // anything that already measures time against this clock sees the jump as time passing forward.
  void SetTick(uint32_t tick) { tick_.store(tick); }

 private:
  std::atomic<uint32_t> tick_;
  uint32_t startTick_;
  LocalTime startTime_;
};

// Adds milliseconds to a calendar time, carrying into seconds, days, months and years.
LocalTime AddMilliseconds(const LocalTime& time, uint64_t ms);

}  // namespace mivo::platform
