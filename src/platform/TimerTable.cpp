/*
 * Timers are kept in a vector that is searched linearly. Set replaces or appends an entry and
 * gives it a fresh order number. TakeDue picks the due timer with the earliest deadline, breaking
 * ties by order, and reschedules it in place, so a timer repeats until Kill or KillAll removes it.
 * NextDeadline tells the caller how long it may sleep.
 */
#include "platform/TimerTable.h"

#include <algorithm>

namespace mivo::platform {

void TimerTable::Set(WindowHandle window, uint32_t id, uint32_t periodMs, uint64_t now) {
  // The first deadline is one full period from now and is not raised to the minimum, so a period
  // of 0 is due at once.
  Timer timer{window, id, periodMs, now + periodMs, nextOrder_++};
  auto existing = Find(window, id);
  if (existing != timers_.end()) {
    *existing = timer;
  } else {
    timers_.push_back(timer);
  }
}

bool TimerTable::Kill(WindowHandle window, uint32_t id) {
  auto existing = Find(window, id);
  if (existing == timers_.end()) return false;
  timers_.erase(existing);
  return true;
}

bool TimerTable::IsSet(WindowHandle window, uint32_t id) const {
  return std::any_of(timers_.begin(), timers_.end(),
                     [window, id](const Timer& timer) { return timer.window == window && timer.id == id; });
}

void TimerTable::KillAll(WindowHandle window) {
  std::erase_if(timers_, [window](const Timer& timer) { return timer.window == window; });
}

std::optional<uint64_t> TimerTable::NextDeadline() const {
  if (timers_.empty()) return std::nullopt;
  auto earliest = std::min_element(timers_.begin(), timers_.end(),
                                   [](const Timer& a, const Timer& b) { return a.deadline < b.deadline; });
  return earliest->deadline;
}

std::optional<TimerExpiry> TimerTable::TakeDue(uint64_t now) {
  auto first = timers_.end();
  for (auto timer = timers_.begin(); timer != timers_.end(); ++timer) {
    if (timer->deadline > now) continue;
    if (first == timers_.end() || timer->deadline < first->deadline ||
        (timer->deadline == first->deadline && timer->order < first->order)) {
      first = timer;
    }
  }
  if (first == timers_.end()) return std::nullopt;
  // The timer stays in the table; calling TakeDue again at the same now may return it again while
  // it is still behind.
  first->deadline = NextDeadlineAfterExpiry(*first, now);
  return TimerExpiry{first->window, first->id};
}

std::vector<TimerTable::Timer>::iterator TimerTable::Find(WindowHandle window, uint32_t id) {
  return std::find_if(timers_.begin(), timers_.end(),
                      [&](const Timer& timer) { return timer.window == window && timer.id == id; });
}

uint64_t TimerTable::NextDeadlineAfterExpiry(const Timer& timer, uint64_t now) const {
  // A period of 0 repeats every 10 ms.
  uint64_t interval = std::max(timer.periodMs, kMinimumRepeatMs);
  uint64_t next = timer.deadline + interval;
  // With period 100, deadline 1000 and now 1350, Exact gives 1100 (then 1200, 1300 and 1400 on
  // later calls), while SkipMissed gives 1450.
  if (catchUp_ == TimerCatchUp::SkipMissed && next <= now) next = now + interval;
  return next;
}

}  // namespace mivo::platform
