/*
 * Wake sets a flag under the mutex before notifying, so the wait's predicate still sees a wake
 * that came before the wait began.
 */
#include "platform/EventSource.h"

#include <chrono>

namespace mivo::platform {

void ConditionEventSource::WaitForEvents(std::optional<uint32_t> timeoutMs) {
  std::unique_lock lock(mutex_);
  auto woken = [this] { return woken_; };
  if (timeoutMs) {
    wakeUp_.wait_for(lock, std::chrono::milliseconds(*timeoutMs), woken);
  } else {
    wakeUp_.wait(lock, woken);
  }
  // Several wakes before one wait add up to a single return.
  woken_ = false;
}

void ConditionEventSource::Wake() {
  {
    std::lock_guard lock(mutex_);
    woken_ = true;
  }
  wakeUp_.notify_one();
}

}  // namespace mivo::platform
