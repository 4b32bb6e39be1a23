// The main window's timer identifiers. The same numbers are used for nothing else.
#pragma once

#include <cstdint>

namespace mivo {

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

}  // namespace mivo
