// The display panel's power: asked once whether the driver can switch it, then switched off and on
// by the display-off timers, the toggle key, remote-control wake checks and the power watch. The
// redraw timer (1029) stops while the panel is dark.
#pragma once

#include "common/Settings.h"
#include "device/PowerState.h"
#include "platform/Clock.h"
#include "platform/PowerControl.h"
#include "platform/WindowSystem.h"

namespace mivo {

inline constexpr uint32_t kRedrawPeriodMs = 60;

void QueryDisplayPowerSupport(PowerState& power, platform::PowerControl& control);

// Off: the panel goes dark, the display-off flag is set and the redraw timer stops. On: the panel
// lights, the flag clears, the display-on tick is now and the redraw timer runs. Logs "Off LCD %d"
// with the state sent; without driver support only "h/w not support off LCD" happens. False then.
bool SwitchDisplayPower(PowerState& power, platform::PowerControl& control, const platform::Clock& clock,
                        platform::WindowSystem& windows, platform::WindowHandle mainWindow, bool on);

// Starts (again, from their full period) the display-off timers whose setting is not 0: 1036 for
// `OffLCD` on battery, 1037 for `ACOffLCD` on external power.
void StartDisplayOffTimers(const Settings& settings, platform::WindowSystem& windows, platform::WindowHandle mainWindow);

}  // namespace mivo
