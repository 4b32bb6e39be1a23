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

// The screens the program can lay itself out for; `--screen` and `--dpi` apply the same limits.
inline constexpr int kMinScreenSide = 16;
inline constexpr int kMaxScreenSide = 8192;
inline constexpr int kMinDotsPerInch = 24;
inline constexpr int kMaxDotsPerInch = 1200;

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
  // The simulated phone's line devices, and its battery at the start (percent, line status 0 on
  // battery or 1 on external power; the system's raw bytes).
  int phoneLines = 1;
  int batteryPercent = 100;
  int acLineStatus = 0;
  // The clock's picture in the device's locale, without seconds and AM/PM marker (h:mm is the
  // handheld's English one; on this machine it comes from the locale).
  std::u16string timePicture = u"h:mm";
  // A desktop computer rather than a handheld: its audio device is always there and its remote
  // controls (media keys, MPRIS) always reach the player. True on this machine.
  bool desktop = false;

  // Every key of device.ini, also those that no field above holds, for the services that read
  // their own settings.
  std::map<std::string, std::string> values;
  // Why the screen of device.ini cannot be used (a size or dpi that is no number or is outside the
  // limits above); empty when it can. The program refuses to start on such a device.
  std::string screenProblem;

  std::optional<std::string> Value(std::string_view key) const;
  int IntValue(std::string_view key, int fallback) const;
};

// Parses "key = value" lines (a "[section]" line and lines starting with ';' or '#' are ignored).
// Unknown keys are kept in `values`; malformed lines and numbers are reported and skipped.
DeviceProperties ParseDeviceProperties(std::string_view text, const Diagnostics& diagnostics);

// Reads the file when it exists (a regular file only; a FIFO is never waited on); an absent file
// gives the defaults.
DeviceProperties LoadDeviceProperties(const std::filesystem::path& file, const Diagnostics& diagnostics);

}  // namespace mivo::platform
