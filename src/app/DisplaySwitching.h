// When the main window switches the display panel off or on: the display-off timers, the toggle
// key, and the wake check that darkens a display which a remote-control button lit up a moment ago.
// The switching itself is the power subsystem's (MainWindowHooks::SwitchDisplay).
#pragma once

#include <cstdint>

namespace mivo {

struct AppState;

// A display the program switched on less than this long ago counts as woken by the command itself.
inline constexpr uint32_t kWakeCheckMs = 2500;

// Switches the display off again when the program switched it on less than 2500 ms ago.
void WakeCheck(AppState& app);
// Timer 1036 (on battery) or 1037 (charging on external power) expired: the display goes off when
// the power state is the timer's, music plays, the main window is in front and the display is on.
void OnDisplayOffTimer(AppState& app, uint32_t timerId);
// Release of key 0xC3: off, or back on when this key switched it off.
void ToggleDisplayByKey(AppState& app);

}  // namespace mivo
