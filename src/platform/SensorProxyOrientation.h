// The device's orientation from iio-sensor-proxy (net.hadess.SensorProxy on the system bus). While
// it is followed the accelerometer is claimed, and each position the proxy reports is written as
// the accelerometer service's orientation value (EventChanged under kSensorKey), whose changes the
// registry posts to the window that asks for them. Looked for when it is started: without the proxy
// or its accelerometer nothing is claimed and nothing written.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/DBusBus.h"
#include "platform/Registry.h"

namespace mivo::platform {

// The orientation code of one of the proxy's positions: "left-up" 0 and "right-up" 1 (sideways),
// "normal" 2 and "bottom-up" 3 (upright); nullopt for "undefined" or anything else.
std::optional<uint32_t> OrientationCodeOf(std::string_view position);

class SensorProxyOrientation {
 public:
  SensorProxyOrientation(DBusLink& systemBus, Registry& registry) : systemBus_(systemBus), registry_(registry) {}
  ~SensorProxyOrientation() { Stop(); }
  SensorProxyOrientation(const SensorProxyOrientation&) = delete;
  SensorProxyOrientation& operator=(const SensorProxyOrientation&) = delete;

  // The proxy runs and has an accelerometer.
  bool Available();
  // Claims the accelerometer and writes its position now; the later ones follow on the bus's
  // thread. False (and nothing claimed) when the proxy or its accelerometer is absent.
  bool Start();
  // Lets the accelerometer go; nothing is written after it returns.
  void Stop();

 private:
  // Writes the position's code when it is one and differs from the value there.
  void Write(std::string_view position);

  DBusLink& systemBus_;
  Registry& registry_;
  DBusSubscription changes_;
  bool claimed_ = false;
};

}  // namespace mivo::platform
