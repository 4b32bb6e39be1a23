// The lock-screen program of the same maker ("Tarnlock") wants to know the player's window.
#pragma once

#include <cstdint>

#include "platform/WindowSystem.h"

namespace mivo {

inline constexpr uint32_t kLockScreenHello = 0x8032;    // after start-up has loaded the skin
inline constexpr uint32_t kLockScreenGoodbye = 0x8033;  // at shutdown

// Posts `message` with the main window as the first parameter, when the lock screen runs.
void TellLockScreen(platform::WindowSystem& windows, platform::WindowHandle mainWindow, uint32_t message);

}  // namespace mivo
