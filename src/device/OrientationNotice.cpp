/*
 * Takes the registry's orientation notice and either forgets the position, remembers it, or holds
 * it for the settle timer, which applies it through ApplyOrientation.
 */
#include "device/OrientationNotice.h"

#include "common/TimerIds.h"
#include "device/SensorControl.h"
#include "platform/DebugLog.h"

namespace mivo {

void OnOrientationNotice(SensorState& sensors, const PowerState& power, platform::WindowSystem& windows,
                         platform::Registry& registry, platform::WindowHandle mainWindow, uintptr_t value) {
  DebugLine(u"GSensor %0x %d %d", value, sensors.rememberedOrientation, sensors.pendingOrientation);
  // Only the low four bits are the position; a value of 0x12 gives 2.
  const auto orientation = static_cast<uint8_t>(value & 0x0F);
  if (value == 0 && !ReadOrientation(registry)) {
    sensors.rememberedOrientation = kOrientationUnknown;
  } else if (sensors.rememberedOrientation == kOrientationUnknown) {
    sensors.rememberedOrientation = orientation;
  } else if (!power.displayOff.load() && windows.GetForegroundWindow() == mainWindow) {
    // Restarting the timer on every notice applies only the last of a quick series.
    sensors.pendingOrientation = orientation;
    windows.SetTimer(mainWindow, kTimerOrientation, kRotationSettleMs);
  }
}

}  // namespace mivo
