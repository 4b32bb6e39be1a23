// Worker threads with their stop events. Workers never draw into the back buffer or touch the
// player; they talk to the main thread through their events, a quit flag and posted messages. A
// worker is never killed: stopping one signals it and joins it, and its body must watch its stop
// event and the quit flag between units of work. A thread object that goes away while its thread
// still runs signals the stop itself before it joins, so nothing can hang when a program state is
// destroyed without a shutdown.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "platform/Threads.h"

namespace mivo {

// The "work" and "stop" events of a drawing worker (both manual reset).
struct WorkerEvents {
  platform::Event work{platform::EventReset::Manual, false};
  platform::Event stop{platform::EventReset::Manual, false};
};

// A drawing worker: AlbumArtWorker or ListDrawWorker.
struct Worker {
  Worker() = default;
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;
  // Sets the stop event and joins a thread that still runs.
  ~Worker();

  std::unique_ptr<WorkerEvents> events;
  std::optional<platform::Thread> thread;

  bool Running() const { return thread.has_value() && thread->Joinable(); }
};

// A thread with one auto-reset stop event: PowerWatchThread, and ShakePollThread with its flag.
struct StopEventThread {
  StopEventThread() = default;
  StopEventThread(const StopEventThread&) = delete;
  StopEventThread& operator=(const StopEventThread&) = delete;
  // Sets the stop flag and the stop event and joins a thread that still runs.
  ~StopEventThread();

  std::unique_ptr<platform::Event> stop;
  std::optional<platform::Thread> thread;
  std::atomic<bool> stopFlag{false};

  bool Running() const { return thread.has_value() && thread->Joinable(); }
};

// How long a stopping drawing worker gets before the shutdown reports it as late.
inline constexpr uint32_t kWorkerStopGraceMs = 500;

// Starts the worker's thread on its events (which the caller has made). Returns false when the
// system refuses the thread, logging "Error: StartAFEvent" while debugging.
bool StartWorker(Worker& worker, std::function<void(WorkerEvents&)> body, platform::ThreadPriority priority,
                 bool debugOn);
// Signals the stop event and waits for the thread; one that is still busy after the grace time is
// waited for (and logged while debugging), not killed. The events stay for the caller to close.
void StopWorker(Worker& worker, bool debugOn);

// Sets the stop flag and the stop event, waits for the thread without limit and closes both. True
// when a thread was running.
bool StopStopEventThread(StopEventThread& thread);

// The body of a worker whose job has nothing to do yet: it sleeps until it is told to stop.
void IdleWorkerLoop(WorkerEvents& events, const std::atomic<bool>& quitFlag);

}  // namespace mivo
