/*
 * Turns the supply's percentage and external-power byte into the status bar's battery state, once
 * at start-up and then in the power watch thread's loop, which blocks until the supply changes or
 * stop is signalled.
 */
#include "device/BatteryStatus.h"

#include <algorithm>

#include "platform/DebugLog.h"

namespace mivo {

namespace {
constexpr uint8_t kLowBatteryPercent = 20;
constexpr uint8_t kFullPercent = 100;
}  // namespace

void OnBatteryUpdate(StatusState& status, uint8_t percent, uint8_t externalPower) {
  DebugLine(u"Battery:%d %d", percent, externalPower);
  // 20 % is red and 21 % grey; charging turns it green with the charging animation, and at exactly
  // 100 % the stored byte becomes charged-full.
  uint32_t colour = percent > kLowBatteryPercent ? kGaugeGrey : kGaugeRed;
  int blink = kBatteryBlinkSteady;
  uint8_t power = externalPower;
  if (externalPower == kCharging) {
    colour = kGaugeGreen;
    blink = kBatteryBlinkCharging;
    if (percent == kFullPercent) power = kChargedFull;
  }
  status.batteryPercent.store(percent);
  status.batteryColour.store(colour);
  status.batteryBlink.store(blink);
  status.externalPower.store(power);
  status.batteryUpdates.fetch_add(1);
}

void ReadBatteryAtStart(StatusState& status, platform::PowerSupply& supply) {
  const platform::PowerStatus now = supply.Status();
  // The unknown marker passes unchanged; any other value is capped, so 104 becomes 100.
  const uint8_t percent =
      now.batteryPercent == platform::kPowerValueUnknown ? now.batteryPercent : std::min(now.batteryPercent, kFullPercent);
  OnBatteryUpdate(status, percent, now.acLineStatus);
}

void FollowPowerSupply(StatusState& status, platform::PowerSupply& supply, platform::Event& stop,
                       const std::function<void(uint32_t flags)>& onTransition) {
  // Only result 1, a supply change, goes round again; transitions are passed on before the status
  // is read.
  while (platform::WaitForEither(stop, supply.Changed(), platform::kInfinite) == 1) {
    for (uint32_t flags : supply.TakeTransitions())
      if (onTransition) onTransition(flags);
    const platform::PowerStatus now = supply.Status();
    OnBatteryUpdate(status, now.batteryPercent, now.acLineStatus);
  }
}

}  // namespace mivo
