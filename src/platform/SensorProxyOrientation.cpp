/*
 * Follows the accelerometer's orientation on the system bus and mirrors it into the registry.
 * Available checks that the proxy has an owner and reports an accelerometer. Start subscribes to
 * property changes, claims the accelerometer, then writes the current position; Stop drops the
 * subscription and releases the claim. Every position, from the first read or from the bus, goes
 * through Write, which converts it with OrientationCodeOf and writes only a changed code.
 */
#include "platform/SensorProxyOrientation.h"

#include <string>

#include "platform/SensorService.h"

namespace mivo::platform {

namespace {

constexpr const char* kProxy = "net.hadess.SensorProxy";
constexpr const char* kProxyPath = "/net/hadess/SensorProxy";
constexpr const char* kProxyInterface = "net.hadess.SensorProxy";
constexpr const char* kOrientationProperty = "AccelerometerOrientation";

}  // namespace

std::optional<uint32_t> OrientationCodeOf(std::string_view position) {
  if (position == "left-up") return 0;
  if (position == "right-up") return 1;
  if (position == "normal") return 2;
  if (position == "bottom-up") return 3;
  return std::nullopt;
}

bool SensorProxyOrientation::Available() {
  DBusBus* bus = systemBus_.Bus();
  if (bus == nullptr || !bus->HasOwner(kProxy)) return false;
  VariantPtr properties = bus->Properties(kProxy, kProxyPath, kProxyInterface);
  // A missing or non-boolean HasAccelerometer counts as no accelerometer.
  return properties && VariantBool(properties.get(), "HasAccelerometer").value_or(false);
}

bool SensorProxyOrientation::Start() {
  // Stop first, so calling Start twice leaves neither an old subscription nor a second claim.
  Stop();
  DBusBus* bus = systemBus_.Bus();
  if (bus == nullptr || !Available()) return false;
  // Watched before the claim and the first reading, so that a turn in between is not lost.
  changes_ = bus->Subscribe(kProxy, "org.freedesktop.DBus.Properties", "PropertiesChanged", kProxyPath,
                            kProxyInterface, [this](const char*, const char*, GVariant* parameters) {
                              // The signal carries (interface, changed properties, invalidated
                              // names). Only the second child, the changed dictionary, is read,
                              // and a change that lacks the orientation writes nothing.
                              if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sa{sv}as)"))) return;
                              VariantPtr changed(g_variant_get_child_value(parameters, 1));
                              if (std::optional<std::string> position = VariantString(changed.get(), kOrientationProperty))
                                Write(*position);
                            });
  if (!bus->Call(kProxy, kProxyPath, kProxyInterface, "ClaimAccelerometer", nullptr, "()")) {
    // A refused claim drops the subscription too, so no position is written without a claim.
    changes_.Reset();
    return false;
  }
  // Marked claimed before the first read, so Stop releases the claim even if the read gives
  // nothing.
  claimed_ = true;
  if (VariantPtr properties = bus->Properties(kProxy, kProxyPath, kProxyInterface)) {
    if (std::optional<std::string> position = VariantString(properties.get(), kOrientationProperty)) Write(*position);
  }
  return true;
}

void SensorProxyOrientation::Stop() {
  // The subscription goes before the release, so no change arriving afterwards is written.
  changes_.Reset();
  if (!claimed_) return;
  claimed_ = false;
  if (DBusBus* bus = systemBus_.Bus()) bus->Call(kProxy, kProxyPath, kProxyInterface, "ReleaseAccelerometer", nullptr, "()");
}

// "undefined" (the device lies flat or the proxy does not know yet) leaves the last position.
void SensorProxyOrientation::Write(std::string_view position) {
  const std::optional<uint32_t> code = OrientationCodeOf(position);
  if (!code) return;
  RegistryKey key = registry_.CreateKey(RegistryRoot::LocalMachine, kSensorKey);
  uint32_t now = 0;
  // Writes when the value is missing, unreadable or different; a repeated position leaves the
  // registry alone.
  if (key && (key.ReadDword(kOrientationValue, now) != ERROR_SUCCESS || now != *code))
    key.SetDword(kOrientationValue, *code);
}

}  // namespace mivo::platform
