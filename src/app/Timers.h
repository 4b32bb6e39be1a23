// The two helpers that start and stop the main window's periodic timers together.
#pragma once

#include <cstdint>

#include "common/TimerIds.h"

namespace mivo {

struct AppState;

// Starts 1029, 1031 and 1035, and 1036 and 1037 when their settings are not 0; logs "SetAllTimer".
void SetAllTimer(AppState& app);
// Stops 1029, 1031, 1036 and 1037; logs "KillAllTimer".
void KillAllTimer(AppState& app);
// After user activity: 1036 and 1037 start again from their full periods, by SetAllTimer's rules.
void RestartDisplayOffTimers(AppState& app);

}  // namespace mivo
