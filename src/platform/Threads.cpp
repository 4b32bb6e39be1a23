/*
 * Events are built from one Waiter per waiting call and a list of Registrations inside each event.
 * WaitForAny registers the call with each event in turn, sleeps on its Waiter until an event's Set
 * or Pulse releases it, then unregisters everywhere and picks the first released event. Each
 * event's mutex guards its flag and list, and the Waiter's mutex is taken inside it when a waiter
 * is woken. Thread wraps std::thread with a shared Completion flag, so JoinFor can wait with a
 * limit before it calls join.
 */
#include "platform/Threads.h"

#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <cassert>
#include <chrono>
#include <system_error>

namespace mivo::platform {

struct Event::Waiter {
  std::mutex mutex;
  std::condition_variable wakeUp;
  bool woken = false;

  // The woken flag lets a wake that comes before Sleep still count, and it makes Sleep ignore
  // spurious wake-ups.
  void Wake() {
    {
      std::lock_guard lock(mutex);
      woken = true;
    }
    wakeUp.notify_one();
  }

  // True when woken before the limit.
  bool Sleep(uint32_t timeoutMs) {
    std::unique_lock lock(mutex);
    if (timeoutMs == kInfinite) {
      wakeUp.wait(lock, [this] { return woken; });
      return true;
    }
    // wait_for with a predicate returns the predicate's value at the limit, so a wake that lands
    // right at the limit still returns true.
    return wakeUp.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return woken; });
  }
};

// One thread's interest in one event while it waits. The event marks it released (and forgets it)
// when it lets that thread go.
struct Event::Registration {
  Waiter* waiter = nullptr;
  bool released = false;
};

Event::Event(EventReset reset, bool initiallySignalled) : reset_(reset), signalled_(initiallySignalled) {}

void Event::Set() {
  std::lock_guard lock(mutex_);
  if (reset_ == EventReset::Manual) {
    signalled_ = true;
    while (!registrations_.empty()) Release(*registrations_.front());
    return;
  }
  // An auto-reset event hands its signal straight to one waiter, or keeps it for the next one.
  if (registrations_.empty()) {
    signalled_ = true;
  } else {
    // The signal passes to the oldest registration and signalled_ stays false, so only that one
    // waiter consumes it.
    Release(*registrations_.front());
  }
}

void Event::Reset() {
  std::lock_guard lock(mutex_);
  signalled_ = false;
}

void Event::Pulse() {
  std::lock_guard lock(mutex_);
  if (reset_ == EventReset::Manual) {
    while (!registrations_.empty()) Release(*registrations_.front());
  } else if (!registrations_.empty()) {
    Release(*registrations_.front());
  }
  signalled_ = false;
}

bool Event::Wait(uint32_t timeoutMs) {
  Event* self = this;
  return WaitForAny(&self, 1, timeoutMs) == 0;
}

// If the event is already signalled, the call is released without being queued (an auto-reset
// event consumes the signal); true tells WaitForAny not to sleep.
bool Event::Register(Registration& registration) {
  std::lock_guard lock(mutex_);
  if (signalled_) {
    if (reset_ == EventReset::Auto) signalled_ = false;
    registration.released = true;
    return true;
  }
  registrations_.push_back(&registration);
  return false;
}

void Event::Unregister(Registration& registration) {
  std::lock_guard lock(mutex_);
  registrations_.remove(&registration);
}

// This runs with mutex_ held by Set or Pulse; Wake then takes the waiter's own mutex, so the lock
// order is always event first, then waiter.
void Event::Release(Registration& registration) {
  registration.released = true;
  registrations_.remove(&registration);
  registration.waiter->Wake();
}

int Event::WaitForAny(Event* const* events, int count, uint32_t timeoutMs) {
  constexpr int kMaxEvents = 2;
  assert(count >= 1 && count <= kMaxEvents);
  // The waiter and registrations live on this stack frame, so every registration must be
  // unregistered before returning, or events would keep dangling pointers.
  Waiter waiter;
  std::array<Registration, kMaxEvents> registrations;
  int registered = 0;
  bool releasedAtOnce = false;
  // Registration stops at the first event that is already signalled, so later events are neither
  // registered nor consumed: if both are signalled, index 0 is taken and event 1 keeps its signal.
  while (registered < count && !releasedAtOnce) {
    registrations[registered].waiter = &waiter;
    releasedAtOnce = events[registered]->Register(registrations[registered]);
    ++registered;
  }
  if (!releasedAtOnce) waiter.Sleep(timeoutMs);
  // An event may release a registration between Sleep's timeout and this Unregister; that release
  // still counts below, so the flags decide and Sleep's result does not.
  for (int i = 0; i < registered; ++i) events[i]->Unregister(registrations[i]);

  // Several events may have let this thread go; it takes the first and gives the other auto-reset
  // signals back so that they are not lost.
  int winner = kWaitTimeout;
  for (int i = 0; i < registered; ++i) {
    if (!registrations[i].released) continue;
    if (winner == kWaitTimeout) {
      winner = i;
    } else if (events[i]->reset_ == EventReset::Auto) {
      // No event mutex is held here, so Set can lock this event again and hand the signal to
      // another waiter or keep it.
      events[i]->Set();
    }
  }
  return winner;
}

int WaitForEither(Event& first, Event& second, uint32_t timeoutMs) {
  std::array<Event*, 2> events{&first, &second};
  return Event::WaitForAny(events.data(), 2, timeoutMs);
}

namespace {

// A positive change lowers the priority; Normal and Default give 0, and ApplyPriority then leaves
// the thread alone.
int NiceChange(ThreadPriority priority) {
  switch (priority) {
    case ThreadPriority::Lowest: return 10;
    case ThreadPriority::BelowNormal: return 5;
    case ThreadPriority::AboveNormal: return -5;
    case ThreadPriority::Highest: return -10;
    case ThreadPriority::Normal:
    case ThreadPriority::Default: return 0;
  }
  return 0;
}

// On Linux a nice value set for one thread id applies to that thread only.
void ApplyPriority(ThreadPriority priority) {
  int change = NiceChange(priority);
  if (change == 0) return;
  auto thread = static_cast<id_t>(gettid());
  // The change is relative to the nice value the thread inherited: an inherited 0 with Highest
  // asks for -10.
  int current = getpriority(PRIO_PROCESS, thread);
  setpriority(PRIO_PROCESS, thread, current + change);  // a refused raise leaves the thread as it was
}

}  // namespace

Thread::~Thread() { Join(); }

Thread& Thread::operator=(Thread&& other) noexcept {
  if (this != &other) {
    // The running thread is joined first, because destroying or overwriting a joinable std::thread
    // calls std::terminate.
    Join();
    thread_ = std::move(other.thread_);
    completion_ = std::move(other.completion_);
  }
  return *this;
}

std::optional<Thread> Thread::Start(std::function<void()> body, ThreadPriority priority) {
  Thread started;
  // The body's lambda holds its own reference to the Completion, so the flag outlives moves of the
  // returned Thread.
  started.completion_ = std::make_shared<Completion>();
  try {
    started.thread_ = std::thread([completion = started.completion_, body = std::move(body), priority] {
      // The priority is applied inside the new thread because ApplyPriority uses the calling
      // thread's own id.
      ApplyPriority(priority);
      body();
      {
        std::lock_guard lock(completion->mutex);
        completion->finished = true;
      }
      completion->done.notify_all();
    });
  } catch (const std::system_error&) {
    // The std::thread constructor throws std::system_error when the system cannot start the
    // thread.
    return std::nullopt;
  }
  return started;
}

void Thread::Join() {
  if (thread_.joinable()) thread_.join();
}

bool Thread::JoinFor(uint32_t ms) {
  if (!thread_.joinable()) return true;
  // With kInfinite, the Completion wait is skipped and join blocks until the body returns.
  if (ms != kInfinite) {
    std::unique_lock lock(completion_->mutex);
    auto finished = [this] { return completion_->finished; };
    if (!completion_->done.wait_for(lock, std::chrono::milliseconds(ms), finished)) return false;
  }
  // finished is set after body() returns, so this join waits only for the thread to exit.
  thread_.join();
  return true;
}

}  // namespace mivo::platform
