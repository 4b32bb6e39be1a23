// The device's hardware keys on the main window. Arrow keys are first turned with the screen; every
// press counts as user activity for the display-off timers. Presses act at once (volume, seek,
// minimise, close); releases act only on the Now Playing screen and in the album flow, and not while
// the key guard holds off the key that brought the program to the front.
#pragma once

#include <cstdint>

#include "platform/KeyCodes.h"

namespace mivo {

struct AppState;
class ShellHost;

// The volume keys' steps: up is larger than down, as on the handheld.
inline constexpr int kVolumeKeyUpStep = 6;
inline constexpr int kVolumeKeyDownStep = -4;

void OnKeyDown(AppState& app, ShellHost& host, uint32_t virtualKey);
void OnKeyUp(AppState& app, ShellHost& host, uint32_t virtualKey);

}  // namespace mivo
