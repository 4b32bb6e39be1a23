// What kind of handheld the program runs on: screen, operating-system version, maker's texts and
// fitted hardware. The host machine gets the defaults; a simulated device reads them from its
// "device.ini", so that every branch of the program that depends on the device can be exercised.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Diagnostics.h"

namespace mivo::platform {

struct DeviceProperties {
  int screenWidth = 480;
  int screenHeight = 800;
  int dotsPerInch = 192;
  int osMajor = 5;
  int osMinor = 2;
  std::u16string oemInfo = u"Mivo Linux";
  bool hasAccelerometer = false;
  bool hasDisplayPowerControl = true;
  std::u16string bluetoothStack = u"microsoft";  // "microsoft" or "widcomm"
  // A desktop computer rather than a handheld: its audio device is always there and its remote
  // controls (media keys, MPRIS) always reach the player. True on this machine.
  bool desktop = false;

  // Every key of device.ini, also those that no field above holds, for the services that read
  // their own settings.
  std::map<std::string, std::string> values;

  std::optional<std::string> Value(std::string_view key) const;
  int IntValue(std::string_view key, int fallback) const;
};

// Parses "key = value" lines (a "[section]" line and lines starting with ';' or '#' are ignored).
// Unknown keys are kept in `values`; malformed lines and numbers are reported and skipped.
DeviceProperties ParseDeviceProperties(std::string_view text, const Diagnostics& diagnostics);

// Reads the file when it exists; an absent file gives the defaults.
DeviceProperties LoadDeviceProperties(const std::filesystem::path& file, const Diagnostics& diagnostics);

}  // namespace mivo::platform
