// When the program switches the display panel off or on: the display-off timers, the toggle key,
// and the wake check that darkens a display which a remote-control button lit up a moment ago. The
// switching itself is the host's (DeviceHost::SwitchDisplay).
#pragma once

#include <cstdint>

#include "device/DeviceHost.h"
#include "device/PowerState.h"
#include "device/StatusState.h"
#include "platform/Clock.h"
#include "platform/WindowSystem.h"

namespace mivo {

// A display the program switched on less than this long ago counts as woken by the command itself.
inline constexpr uint32_t kWakeCheckMs = 2500;

// Switches the display off again when the program switched it on less than 2500 ms ago.
void WakeCheck(const PowerState& power, const platform::Clock& clock, DeviceHost& host);
// Timer 1036 (on battery) or 1037 (charging on external power) expired and is killed: the display
// goes off when the power state is the timer's, music plays, the main window is in front and the
// display is on.
void OnDisplayOffTimer(uint32_t timerId, const PowerState& power, const StatusState& status, DeviceHost& host,
                       platform::WindowSystem& windows, platform::WindowHandle mainWindow);
// Release of key 0xC3: off, or back on when this key switched it off.
void ToggleDisplayByKey(PowerState& power, DeviceHost& host);
// A touch or a key (other than the toggle key) on a dark display lights it, as the handheld's own
// power manager does before the program hears of it; the input then acts as usual.
void WakeOnInput(PowerState& power, DeviceHost& host);

}  // namespace mivo
