// Threads and events for the program's workers. Time limits here are always real time, also when the
// program runs on the manual clock: they bound how long a shutdown waits for a worker.
// Critical sections are plain std::mutex.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace mivo::platform {

inline constexpr uint32_t kInfinite = 0xFFFFFFFF;
// What WaitForEither returns when neither event was signalled in time.
inline constexpr int kWaitTimeout = 0x102;

enum class EventReset { Manual, Auto };

// A signalled/unsignalled flag that threads wait for. A manual-reset event stays signalled and
// releases every waiter until Reset; an auto-reset event releases one waiter and becomes unsignalled
// again. Not copyable or movable: waiters refer to it.
class Event {
 public:
  Event(EventReset reset, bool initiallySignalled);
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  ~Event() = default;

  void Set();
  void Reset();
  // Releases the threads waiting at this moment (all of them for manual reset, one for auto reset)
  // and leaves the event unsignalled. A pulse that finds no waiter is lost: a wake-up that must not
  // be missed uses Set.
  void Pulse();
  // True when the event was signalled within the limit (consuming the signal of an auto-reset event).
  bool Wait(uint32_t timeoutMs = kInfinite);

 private:
  friend int WaitForEither(Event& first, Event& second, uint32_t timeoutMs);
  struct Waiter;
  struct Registration;

  // Index of the first of count events that was signalled, or kWaitTimeout.
  static int WaitForAny(Event* const* events, int count, uint32_t timeoutMs);

  bool Register(Registration& registration);
  void Unregister(Registration& registration);
  void Release(Registration& registration);

  const EventReset reset_;
  std::mutex mutex_;
  bool signalled_;
  std::list<Registration*> registrations_;
};

// Waits until the first or the second event is signalled: returns 0 or 1 (the first when both are),
// or kWaitTimeout. Only the returned event's signal is consumed.
int WaitForEither(Event& first, Event& second, uint32_t timeoutMs);

// A scheduling hint for a new thread. Default leaves the inherited priority alone; the others map to
// nice values, and a raise the process may not make is quietly skipped.
enum class ThreadPriority { Lowest, BelowNormal, Normal, AboveNormal, Highest, Default };

// A running function on its own thread. Destroying or assigning over a thread that still runs waits
// for it to end: a thread is never detached or killed, so its body must watch a stop event or flag.
class Thread {
 public:
  Thread() = default;
  ~Thread();
  Thread(Thread&&) noexcept = default;
  Thread& operator=(Thread&& other) noexcept;

  // Empty when the system refused to create the thread.
  static std::optional<Thread> Start(std::function<void()> body, ThreadPriority priority);

  bool Joinable() const { return thread_.joinable(); }
  // Waits without limit; nothing happens on a thread that is not joinable.
  void Join();
  // Waits at most ms (real time) for the body to return; true (and joined) when it did.
  bool JoinFor(uint32_t ms);

 private:
  struct Completion {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
  };

  std::thread thread_;
  std::shared_ptr<Completion> completion_;
};

}  // namespace mivo::platform
