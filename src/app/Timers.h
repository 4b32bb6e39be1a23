// The main window's timers: their identifiers, and the two helpers that start and stop the
// periodic ones together.
#pragma once

#include <cstdint>

namespace mivo {

struct AppState;

inline constexpr uint32_t kTimerRedraw = 1029;            // 60 ms: redraw and flick scrolling
inline constexpr uint32_t kTimerClose = 1030;             // 0: close the program
inline constexpr uint32_t kTimerClock = 1031;             // 1000 ms: status-bar clock
inline constexpr uint32_t kTimerShowAgain = 1032;         // 80 ms after the focus came back
inline constexpr uint32_t kTimerPosition = 1034;          // 1000 ms while playing
inline constexpr uint32_t kTimerIdleReset = 1035;         // keeps the device awake while playing
inline constexpr uint32_t kTimerBatteryDisplayOff = 1036;  // OffLCD seconds
inline constexpr uint32_t kTimerMainsDisplayOff = 1037;    // ACOffLCD seconds
inline constexpr uint32_t kTimerTelephonyRestart = 1038;
inline constexpr uint32_t kTimerResumeAfterCall = 1039;
inline constexpr uint32_t kTimerAlbumFlowOpen = 1040;
inline constexpr uint32_t kTimerResumeLastSong = 1041;
inline constexpr uint32_t kTimerKeyGuard = 1043;
inline constexpr uint32_t kTimerOrientation = 1045;
inline constexpr uint32_t kTimerHookRemoteWindows = 1046;
inline constexpr uint32_t kTimerStartShakePolling = 1047;
inline constexpr uint32_t kTimerHideStockPlayer = 1048;
inline constexpr uint32_t kTimerApplySystemVolume = 1049;
inline constexpr uint32_t kTimerDisplayRotation = 1050;

// Starts 1029, 1031 and 1035, and 1036 and 1037 when their settings are not 0; logs "SetAllTimer".
void SetAllTimer(AppState& app);
// Stops 1029, 1031, 1036 and 1037; logs "KillAllTimer".
void KillAllTimer(AppState& app);
// After user activity: 1036 and 1037 start again from their full periods, by SetAllTimer's rules.
void RestartDisplayOffTimers(AppState& app);

}  // namespace mivo
