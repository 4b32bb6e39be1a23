// The system's power transitions as the power watch thread handles them: the unattended and idle
// states darken the display, the "on" states light it (and, with the player in front, restart the
// display-off and redraw timers).
#pragma once

#include <cstdint>

#include "common/Settings.h"
#include "device/PowerState.h"
#include "platform/Clock.h"
#include "platform/PowerControl.h"
#include "platform/WindowSystem.h"

namespace mivo {

struct PowerTransitionContext {
  PowerState& power;
  const Settings& settings;
  platform::PowerControl& control;
  const platform::Clock& clock;
  platform::WindowSystem& windows;
  platform::WindowHandle mainWindow;
};

// One transition with its power-state flags; logs "Power State: 0x%0X LCD %d" (and "LCD ON").
void OnPowerTransition(const PowerTransitionContext& context, uint32_t flags);

}  // namespace mivo
