// Start-up's reading of the settings into the program's state, and the shutdown's `LastFolder`.
#pragma once

namespace mivo {

struct AppState;
class ShellHost;

// Reads the settings at start-up (the first run writes the defaults instead and shows two notices).
// With `SaveLastSystemVolume` the host records the system volume and timer 1049 applies it later.
void LoadSettings(AppState& app, ShellHost& host);
// Stores the root music folder as `LastFolder`.
long SaveLastFolder(AppState& app);

}  // namespace mivo
