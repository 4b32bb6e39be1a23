// The system's display-rotation notice. It is debounced by a 500 ms timer (1050) when the program
// turns the layout itself, so a display that is still turning settles first.
#pragma once

#include <cstdint>

namespace mivo {

struct AppState;
class ShellHost;

// The first parameter of WM_SETTINGCHANGE that announces a new display rotation.
inline constexpr uintptr_t kSettingDisplayRotation = 0x3002;

// WM_SETTINGCHANGE 0x3002: the system turned the display.
void OnDisplayRotationNotice(AppState& app, ShellHost& host);
// Timer 1050: the display rotation has settled; the output and the layout follow it.
void ApplyDisplayRotation(AppState& app, ShellHost& host);

}  // namespace mivo
