// The window system's timers: which (window, id) pairs run, with what period, and which one is due
// next. Times are milliseconds on a 64-bit line that never wraps (the window system widens the 32-bit
// tick count). Not thread-safe: the window system guards it with its own lock.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Message.h"

namespace mivo::platform {

// How a repeating timer that fires late chooses its next deadline.
enum class TimerCatchUp {
  // Exactly one period after the previous deadline, however late: a driven clock steps to every
  // deadline, so nothing is skipped and nothing drifts.
  Exact,
  // One period after the previous deadline, or one period from now when that has already passed, so
  // a loop that was held up gets one expiry, not a burst.
  SkipMissed,
};

struct TimerExpiry {
  WindowHandle window = 0;
  uint32_t id = 0;
};

class TimerTable {
 public:
  // A period below this repeats at this interval (a period of 0 still fires on the next turn first).
  static constexpr uint32_t kMinimumRepeatMs = 10;

  explicit TimerTable(TimerCatchUp catchUp) : catchUp_(catchUp) {}

  // Starts or restarts the timer; a restarted timer counts as set now for ordering ties.
  void Set(WindowHandle window, uint32_t id, uint32_t periodMs, uint64_t now);
  bool Kill(WindowHandle window, uint32_t id);
  bool IsSet(WindowHandle window, uint32_t id) const;
  void KillAll(WindowHandle window);

  // The earliest deadline of any timer.
  std::optional<uint64_t> NextDeadline() const;
  // Takes the timer due first at `now` (earliest deadline, ties in the order they were set) and
  // schedules its next expiry.
  std::optional<TimerExpiry> TakeDue(uint64_t now);

 private:
  struct Timer {
    WindowHandle window;
    uint32_t id;
    uint32_t periodMs;
    uint64_t deadline;
    uint64_t order;
  };

  std::vector<Timer>::iterator Find(WindowHandle window, uint32_t id);
  uint64_t NextDeadlineAfterExpiry(const Timer& timer, uint64_t now) const;

  TimerCatchUp catchUp_;
  std::vector<Timer> timers_;
  uint64_t nextOrder_ = 0;
};

}  // namespace mivo::platform
