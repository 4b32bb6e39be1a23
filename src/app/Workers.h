// The program's worker threads and their events. Workers never draw into the back buffer or touch
// the player; they talk to the main thread through their events, QuitFlag and posted messages.
// A worker is never killed: stopping one signals it and joins it, and its body must watch its stop
// event and QuitFlag between units of work.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "library/AlbumArtPass.h"
#include "platform/Threads.h"
#include "ui/ListDrawRequest.h"

namespace mivo {

// The "work" and "stop" events of a drawing worker (both manual reset).
struct WorkerEvents {
  platform::Event work{platform::EventReset::Manual, false};
  platform::Event stop{platform::EventReset::Manual, false};
};

// A drawing worker: AlbumArtWorker or ListDrawWorker.
struct Worker {
  std::unique_ptr<WorkerEvents> events;
  std::optional<platform::Thread> thread;

  bool Running() const { return thread.has_value() && thread->Joinable(); }
};

// A thread with one auto-reset stop event: PowerWatchThread, and ShakePollThread with its flag.
struct StopEventThread {
  std::unique_ptr<platform::Event> stop;
  std::optional<platform::Thread> thread;
  std::atomic<bool> stopFlag{false};

  bool Running() const { return thread.has_value() && thread->Joinable(); }
};

struct WorkerThreads {
  std::atomic<bool> QuitFlag{false};
  Worker albumArt;
  AlbumArtPass albumArtPass;  // its abort flag
  Worker listDraw;
  ListDrawRequest listDrawRequest;  // its rows and busy flag
  StopEventThread powerWatch;
  StopEventThread shakePoll;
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
