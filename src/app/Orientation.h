// Turning the device: the accelerometer's orientation notices and the system's display-rotation
// notice. Both are debounced by a 500 ms timer, so a device that is still moving settles before
// the screen turns, and only the last position counts.
#pragma once

#include <cstdint>

namespace mivo {

struct AppState;

inline constexpr uint32_t kNoticeOrientation = 0x803C;
// The first parameter of WM_SETTINGCHANGE that announces a new display rotation.
inline constexpr uintptr_t kSettingDisplayRotation = 0x3002;
inline constexpr uint32_t kRotationSettleMs = 500;

// 0x803C: the accelerometer's new orientation value.
void OnOrientationNotice(AppState& app, uintptr_t value);
// WM_SETTINGCHANGE 0x3002: the system turned the display.
void OnDisplayRotationNotice(AppState& app);
// Timer 1050: the display rotation has settled; the output and the layout follow it.
void ApplyDisplayRotation(AppState& app);

}  // namespace mivo
