// Where a waiting message loop sleeps. The window system blocks in WaitForEvents when it has nothing to
// hand out; anything that makes a message available calls Wake. An outside event source (a window
// system's event queue) plugs in here and turns its own events into PostMessage calls while it waits.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

namespace mivo::platform {

class EventSource {
 public:
  virtual ~EventSource() = default;
  // Main thread. Returns after a Wake, after delivering outside events, or when the time limit (real
  // milliseconds; none = no limit) has passed. May also return early for no reason.
  virtual void WaitForEvents(std::optional<uint32_t> timeoutMs) = 0;
  // Any thread. A wake that arrives while nobody waits must make the next WaitForEvents return at
  // once, or a message posted just before the loop goes to sleep would wait for the next one.
  virtual void Wake() = 0;
};

// The default source: no outside events, a condition variable to sleep on.
class ConditionEventSource final : public EventSource {
 public:
  void WaitForEvents(std::optional<uint32_t> timeoutMs) override;
  void Wake() override;

 private:
  std::mutex mutex_;
  std::condition_variable wakeUp_;
  bool woken_ = false;
};

}  // namespace mivo::platform
