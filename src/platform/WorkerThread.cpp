/*
 * Starts, stops and idles worker threads. StartWorker runs a body on the worker's own events, and
 * StopWorker sets the stop event and joins. StopStopEventThread does the same for a thread with a
 * flag and one event. Both destructors call these stop functions, so a thread that still runs is
 * signalled and joined.
 */
#include "platform/WorkerThread.h"

#include "platform/DebugLog.h"

namespace mivo {

Worker::~Worker() { StopWorker(*this, false); }

StopEventThread::~StopEventThread() { StopStopEventThread(*this); }

bool StartWorker(Worker& worker, std::function<void(WorkerEvents&)> body, platform::ThreadPriority priority,
                 bool debugOn) {
  WorkerEvents& events = *worker.events;
  // The body gets the events by reference through a unique_ptr, so worker.events must be set
  // before this call and must outlive the thread.
  worker.thread = platform::Thread::Start([body = std::move(body), &events] { body(events); }, priority);
  if (!worker.thread) {
    if (debugOn) LogLine(u"Error: StartAFEvent");
    return false;
  }
  return true;
}

void StopWorker(Worker& worker, bool debugOn) {
  if (!worker.thread) return;
  // Set, not pulsed: a pulse is lost while the worker is busy, and it would never see it.
  if (worker.events) worker.events->stop.Set();
  if (!worker.thread->JoinFor(kWorkerStopGraceMs)) {
    if (debugOn) LogLine(u"Worker busy after %d ms, waiting", kWorkerStopGraceMs);
    worker.thread->Join();
  }
  worker.thread.reset();
}

bool StopStopEventThread(StopEventThread& thread) {
  // This is read before any signalling, so the result says whether a thread was running, not
  // whether stopping it succeeded.
  bool running = thread.Running();
  thread.stopFlag.store(true);
  if (thread.stop) thread.stop->Set();
  if (thread.thread) thread.thread->Join();
  thread.thread.reset();
  thread.stop.reset();
  return running;
}

void IdleWorkerLoop(WorkerEvents& events, const std::atomic<bool>& quitFlag) {
  while (!quitFlag.load()) {
    if (platform::WaitForEither(events.stop, events.work, platform::kInfinite) == 0) return;
    // Both events are manual reset, so without this Reset the next wait would return at once and
    // the loop would spin.
    events.work.Reset();
  }
}

}  // namespace mivo
