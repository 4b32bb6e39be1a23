#include "library/WorkerWait.h"

#include "platform/DebugLog.h"

namespace mivo {

WorkerWake WaitForWork(WorkerEvents& events) {
  events.work.Reset();
  // Stop first: when both are signalled the program is closing.
  switch (platform::WaitForEither(events.stop, events.work, platform::kInfinite)) {
    case 0:
      return WorkerWake::Stop;
    case 1:
      return WorkerWake::Work;
    default:
      LogLine(u"Error: DrawMusicFileEvent");
      return WorkerWake::Failed;
  }
}

}  // namespace mivo
