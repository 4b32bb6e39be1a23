/*
 * Runs the countdown on a thread that Arm starts. The destructor sets finished_ and wakes that
 * thread, which then returns without saving. If the wait runs out first, the thread calls save_,
 * reports on standard error and ends the process at once with _exit.
 */
#include "platform/CloseWatchdog.h"

#include <unistd.h>

#include <cstdio>

namespace mivo::platform {

CloseWatchdog::CloseWatchdog(std::chrono::milliseconds limit, std::function<bool()> save)
    : limit_(limit), save_(std::move(save)) {}

CloseWatchdog::~CloseWatchdog() {
  std::optional<std::thread> thread;
  {
    std::lock_guard lock(mutex_);
    finished_ = true;
    // The thread is moved out under the lock and joined without it; WaitThenEnd needs the lock
    // again to leave its wait.
    thread = std::move(thread_);
  }
  disarmed_.notify_all();
  if (thread) thread->join();
}

void CloseWatchdog::Arm(int signal) {
  std::lock_guard lock(mutex_);
  // Once the destructor has set finished_, no new thread is started.
  if (thread_ || finished_) return;
  thread_.emplace([this, signal] { WaitThenEnd(signal); });
}

void CloseWatchdog::WaitThenEnd(int signal) {
  {
    std::unique_lock lock(mutex_);
    // The predicate is re-checked on spurious wakeups. The wait returns true only when finished_
    // was set before the limit ran out.
    if (disarmed_.wait_for(lock, limit_, [this] { return finished_; })) return;
  }
  const bool saved = save_ && save_();
  std::fprintf(stderr, "mivo: not closed %lld ms after signal %d; %s; ending now\n",
               static_cast<long long>(limit_.count()), signal,
               saved ? "settings written" : "settings could not be written");
  std::fflush(stderr);
  // Nothing else may run: the stuck main thread holds what an orderly exit would wait for.
  ::_exit(128 + signal);
}

}  // namespace mivo::platform
