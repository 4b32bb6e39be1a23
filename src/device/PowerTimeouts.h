// The period of the idle-reset timer (1035), from the system's suspend time-outs: it fires half a
// second before the shorter of them would suspend the device.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "device/PowerState.h"
#include "platform/Registry.h"

namespace mivo {

inline constexpr std::u16string_view kPowerTimeoutsKey = u"System\\CurrentControlSet\\Control\\Power\\Timeouts";
// A time-out of 0 (never) or none counts as this many seconds.
inline constexpr uint32_t kNoSuspendTimeout = 999;

// The shorter time-out (a missing or 0 one counting as 999 s) × 1000 - 500 ms.
uint32_t IdleResetPeriod(std::optional<uint32_t> batterySeconds, std::optional<uint32_t> mainsSeconds);

// Reads `BattSuspendTimeout` and `ACSuspendTimeout` (HKEY_LOCAL_MACHINE) into the power state's
// idle-reset period; logs "suspendTimout %d".
void ReadSuspendTimeouts(PowerState& power, platform::Registry& registry);

}  // namespace mivo
