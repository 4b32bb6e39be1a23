// The two drawing workers of a running program, on its state.
#pragma once

#include "platform/WorkerThread.h"

namespace mivo {

struct AppState;

// The thread procedures. Each takes what it needs from the state once, at its start (the layout and
// the settings are settled by then), and then touches only the album table, its own flags and files.
void RunProgramAlbumArtWorker(AppState& app, WorkerEvents& events);
void RunProgramListDrawWorker(AppState& app, WorkerEvents& events);

}  // namespace mivo
