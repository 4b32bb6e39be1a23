// The fixed shutdown order: timers stop, the last folder and song are saved, everything taken from
// the system is given back, the workers stop, and the library caches are written.
#pragma once

namespace mivo {

struct AppState;
class ShellHost;

// Runs once, and only after a successful start-up (WM_CLOSE and WM_DESTROY both call it). Always
// returns true.
bool CloseApplication(AppState& app, ShellHost& host);

}  // namespace mivo
