/*
 * Starts and stops the accelerometer service and its notices, opens and closes the sensor library,
 * and turns a settled orientation into a layout move. StartSensorService seeds the remembered
 * orientation that OnOrientationNotice and ApplyOrientation compare against; CloseSensors releases
 * only what a successful LoadSensorLibrary opened.
 */
#include "device/SensorControl.h"

#include "device/OrientationNotice.h"

namespace mivo {

namespace {

bool IsUpright(uint8_t orientation) { return orientation == 2 || orientation == 3; }
bool IsSideways(uint8_t orientation) { return orientation == 0 || orientation == 1; }

// Where the layout goes for a new orientation on this screen; nullopt for nowhere.
std::optional<uint8_t> LayoutMove(ScreenState screen, uint8_t remembered, uint8_t orientation, bool noAlbumFlow) {
  // Turning from upright to sideways on Now Playing opens the album flow: orientation 0 gives
  // rotation 1, orientation 1 gives rotation 4.
  if (screen == ScreenState::NowPlaying && IsUpright(remembered) && IsSideways(orientation) && !noAlbumFlow)
    return orientation == 0 ? kLayoutRotation90 : kLayoutRotation270;
  // Turning upright again in the album flow closes it, whatever NoAlbumFlow holds.
  if (screen == ScreenState::AlbumFlow && IsSideways(remembered) && IsUpright(orientation)) return kRotationUpright;
  return std::nullopt;
}

}  // namespace

std::optional<uint32_t> ReadOrientation(platform::Registry& registry) {
  platform::RegistryKey key = registry.OpenKey(platform::RegistryRoot::LocalMachine, platform::kSensorKey);
  uint32_t value = 0;
  if (!key || key.ReadDword(platform::kOrientationValue, value) != platform::ERROR_SUCCESS) return std::nullopt;
  return value;
}

bool StartSensorService(SensorState& sensors, platform::SensorService& service, platform::Registry& registry,
                        platform::MessagePoster& poster, platform::WindowHandle window, uint32_t& orientation) {
  // A service that will not start leaves the sensor state untouched.
  if (!service.SignalServiceEvent(platform::kSensorServiceStart)) return false;
  sensors.orientationNotice = registry.NotifyOnChange(platform::RegistryRoot::LocalMachine, platform::kSensorKey,
                                                      platform::kOrientationValue, poster, window, kNoticeOrientation);
  orientation = ReadOrientation(registry).value_or(kOrientationUnknown);
  // The turns are counted from the position the device is in now: without it the first turn
  // sideways would only be remembered and open nothing.
  if ((orientation & 0x0F) < 4) sensors.rememberedOrientation = static_cast<uint8_t>(orientation & 0x0F);
  sensors.serviceStarted = true;
  return true;
}

bool StopSensorService(SensorState& sensors, platform::SensorService& service) {
  sensors.orientationNotice.Stop();
  sensors.serviceStarted = false;
  return service.SignalServiceEvent(platform::kSensorServiceStop);
}

bool LoadSensorLibrary(SensorState& sensors, platform::SensorService& service) {
  if (!service.LoadLibrary()) return false;
  const uintptr_t tilt = service.Open(platform::kTiltSensor);
  const uintptr_t light = service.Open(platform::kLightSensor);
  // Both sensors or neither: one that opened is closed again before failing.
  if (tilt == 0 || light == 0) {
    if (tilt != 0) service.Close(tilt);
    if (light != 0) service.Close(light);
    return false;
  }
  sensors.tiltSensor = tilt;
  sensors.lightSensor = light;
  sensors.libraryLoaded = true;
  return true;
}

void CloseSensors(SensorState& sensors, platform::SensorService& service) {
  // Guarded, so a second call, or one after a failed load, closes nothing.
  if (!sensors.libraryLoaded) return;
  service.Close(sensors.tiltSensor);
  service.Close(sensors.lightSensor);
  sensors.tiltSensor = 0;
  sensors.lightSensor = 0;
  sensors.libraryLoaded = false;
}

std::optional<uint8_t> ApplyOrientation(SensorState& sensors, platform::Registry& registry, ScreenState screen,
                                        bool noAlbumFlow) {
  const std::optional<uint32_t> value = ReadOrientation(registry);
  // A value that no longer matches the pending one leaves both the layout and the remembered
  // orientation as they are.
  if (!value || (*value & 0x0F) != sensors.pendingOrientation) return std::nullopt;
  const auto orientation = static_cast<uint8_t>(*value & 0x0F);
  std::optional<uint8_t> move = LayoutMove(screen, sensors.rememberedOrientation, orientation, noAlbumFlow);
  // Remembered even when no move follows, so the next turn is measured from here; upright 2 to 0
  // on Now Playing yields rotation 1 and remembers 0.
  if (orientation < 4) sensors.rememberedOrientation = orientation;
  return move;
}

}  // namespace mivo
