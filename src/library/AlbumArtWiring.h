// The two drawing workers of a running program, on its state: what the shell's worker hooks run.
#pragma once

#include "app/Workers.h"

namespace mivo {

struct AppState;

// Lets rebuilding the album table end the album art worker's pass and wait for it. Main thread,
// before the worker starts.
void WireAlbumArtWorker(AppState& app);

// The thread procedures. Each takes what it needs from the state once, at its start (the layout and
// the settings are settled by then), and then touches only the album table, its own flags and files.
void RunProgramAlbumArtWorker(AppState& app, WorkerEvents& events);
void RunProgramListDrawWorker(AppState& app, WorkerEvents& events);

}  // namespace mivo
