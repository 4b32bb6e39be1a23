// How the drawing workers wait between passes.
#pragma once

#include "platform/WorkerThread.h"

namespace mivo {

enum class WorkerWake { Work, Stop, Failed };

// Resets the work event and waits without limit for work or stop. A failed wait logs
// "Error: DrawMusicFileEvent"; the worker then ends and the program goes on without it.
WorkerWake WaitForWork(WorkerEvents& events);

}  // namespace mivo
