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

// The system turns the display to `code` (0, 1, 2 or 4) as a phone's does when it is turned: the
// output's orientation changes and the setting-change notice (WM_SETTINGCHANGE 0x3002) is posted to
// the main window. Used by the scenario line `rotate` and the desktop window's turn. False for
// another code or before the output exists.
bool TurnSystemDisplay(AppState& app, uint8_t code);
// The desktop window's request (kMessageTurnDisplay): wParam is the code to turn to, or
// kTurnDisplayToggle, kTurnDisplaySideways or kTurnDisplayUpright (the window was resized wider or
// taller than it is long).
void OnTurnDisplayRequest(AppState& app, uintptr_t wParam);

}  // namespace mivo
