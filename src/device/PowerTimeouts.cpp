/*
 * Turns the registry's two suspend time-outs into the idle-reset timer's period and keeps it in
 * the power state.
 */
#include "device/PowerTimeouts.h"

#include <algorithm>

#include "platform/DebugLog.h"

namespace mivo {

namespace {

uint32_t Seconds(std::optional<uint32_t> timeout) {
  // An unreadable value and a 0 both become 999 s.
  return timeout.value_or(0) == 0 ? kNoSuspendTimeout : *timeout;
}

}  // namespace

uint32_t IdleResetPeriod(std::optional<uint32_t> batterySeconds, std::optional<uint32_t> mainsSeconds) {
  // A time-out longer than a timer's period can hold waits as long as a timer can.
  constexpr uint64_t kLongestSeconds = UINT32_MAX / 1000;
  const uint64_t shorter = std::min(Seconds(batterySeconds), Seconds(mainsSeconds));
  // Battery 60 s and mains missing: min(60, 999) = 60, so 60 × 1000 − 500 = 59500 ms; both missing
  // gives the default 998500.
  return static_cast<uint32_t>(std::min(shorter, kLongestSeconds) * 1000 - 500);
}

void ReadSuspendTimeouts(PowerState& power, platform::Registry& registry) {
  platform::RegistryKey key = registry.OpenKey(platform::RegistryRoot::LocalMachine, kPowerTimeoutsKey);
  // A key that did not open or a failed read gives nullopt.
  auto read = [&key](std::u16string_view name) -> std::optional<uint32_t> {
    uint32_t value = 0;
    if (!key || key.ReadDword(name, value) != platform::ERROR_SUCCESS) return std::nullopt;
    return value;
  };
  power.idleResetPeriodMs = IdleResetPeriod(read(u"BattSuspendTimeout"), read(u"ACSuspendTimeout"));
  DebugLine(u"suspendTimout %d", power.idleResetPeriodMs);
}

}  // namespace mivo
