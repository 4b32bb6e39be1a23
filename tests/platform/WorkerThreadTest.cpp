// Worker threads stop themselves when their objects go away while they still run.
#include "platform/WorkerThread.h"

#include <gtest/gtest.h>

#include <atomic>

namespace mivo {
namespace {

// The worker's thread is still inside IdleWorkerLoop when `worker` leaves scope, and `quit` is
// never set, so `ended` being true means destroying the Worker stopped the loop and joined the
// thread.
TEST(WorkerThread, AWorkerLetGoWhileItWaitsIsStoppedAndJoined) {
  std::atomic<bool> quit{false};
  std::atomic<bool> ended{false};
  {
    Worker worker;
    worker.events = std::make_unique<WorkerEvents>();
    ASSERT_TRUE(StartWorker(
        worker,
        [&quit, &ended](WorkerEvents& events) {
          IdleWorkerLoop(events, quit);
          ended.store(true);
        },
        platform::ThreadPriority::Normal, false));
    worker.events->work.Set();
  }
  EXPECT_TRUE(ended.load());
}

TEST(WorkerThread, AStopEventThreadLetGoSeesItsFlagAndItsEvent) {
  std::atomic<bool> sawFlag{false};
  {
    StopEventThread watcher;
    watcher.stop = std::make_unique<platform::Event>(platform::EventReset::Auto, false);
    platform::Event& stop = *watcher.stop;
    std::atomic<bool>& flag = watcher.stopFlag;
    // The thread holds references to the watcher's event and flag; `sawFlag` is true only if the
    // flag was already set when the event woke the thread, and it is read only after the thread
    // was joined.
    watcher.thread = platform::Thread::Start(
        [&stop, &flag, &sawFlag] {
          stop.Wait();
          sawFlag.store(flag.load());
        },
        platform::ThreadPriority::Default);
    ASSERT_TRUE(watcher.Running());
  }
  EXPECT_TRUE(sawFlag.load());
}

}  // namespace
}  // namespace mivo
