/*
 * Reads device.ini text into a DeviceProperties. ParseDeviceProperties collects every "key =
 * value" line into the values map; Apply then copies the known keys into the typed fields and
 * leaves a field's default wherever its key is absent. A bad screen size or dpi is recorded once
 * in screenProblem and the field keeps its default; any other bad number is reported and its
 * default kept. LoadDeviceProperties gives the defaults without a report when the file cannot be
 * read.
 */
#include "platform/DeviceProperties.h"

#include <charconv>

#include "platform/BufferedFile.h"
#include "platform/Text.h"

namespace mivo::platform {

namespace {

// '\r' is trimmed only at the end, so lines ending in CRLF parse like LF lines.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// "0x1F" parses as 31 in base 16. "0x" alone is read as decimal and refused; "+5", trailing text
// and values beyond int are refused too.
std::optional<int> ParseInt(std::string_view s) {
  int value = 0;
  int base = 10;
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    s.remove_prefix(2);
    base = 16;
  }
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value, base);
  if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// Matching is case-sensitive: "True" or any other word keeps the fallback without a report.
bool ParseFlag(std::string_view s, bool fallback) {
  if (s == "1" || s == "true" || s == "yes") return true;
  if (s == "0" || s == "false" || s == "no") return false;
  return fallback;
}

void Apply(DeviceProperties& p, const Diagnostics& diagnostics) {
  auto number = [&](const char* key, int& field) {
    auto text = p.Value(key);
    if (!text) return;
    if (auto value = ParseInt(*text)) {
      field = *value;
    } else {
      diagnostics.Report(std::string("device.ini: ") + key + " is not a number: " + *text);
    }
  };
  // The screen's values have the limits of the command line: a device that cannot be laid out is
  // refused, not started on a default it did not ask for.
  auto screen = [&](const char* key, int& field, int low, int high) {
    auto text = p.Value(key);
    if (!text) return;
    auto value = ParseInt(*text);
    if (value && *value >= low && *value <= high) {
      field = *value;
    } else if (p.screenProblem.empty()) {
      p.screenProblem = std::string("device.ini: ") + key + " must be a number from " + std::to_string(low) + " to " +
                        std::to_string(high) + ", not " + *text;
    }
  };
  screen("screen_width", p.screenWidth, kMinScreenSide, kMaxScreenSide);
  screen("screen_height", p.screenHeight, kMinScreenSide, kMaxScreenSide);
  screen("dpi", p.dotsPerInch, kMinDotsPerInch, kMaxDotsPerInch);
  number("os_major", p.osMajor);
  number("os_minor", p.osMinor);
  if (auto v = p.Value("oem_info")) p.oemInfo = text::FromUtf8(*v);
  if (auto v = p.Value("accelerometer")) p.hasAccelerometer = ParseFlag(*v, p.hasAccelerometer);
  if (auto v = p.Value("display_power_control")) p.hasDisplayPowerControl = ParseFlag(*v, p.hasDisplayPowerControl);
  if (auto v = p.Value("bluetooth_stack")) p.bluetoothStack = text::FromUtf8(*v);
  number("phone_lines", p.phoneLines);
  number("battery", p.batteryPercent);
  number("ac_line", p.acLineStatus);
  if (auto v = p.Value("time_picture")) p.timePicture = text::FromUtf8(*v);
  if (auto v = p.Value("desktop")) p.desktop = ParseFlag(*v, p.desktop);
}

}  // namespace

std::optional<std::string> DeviceProperties::Value(std::string_view key) const {
  auto found = values.find(std::string(key));
  if (found == values.end()) return std::nullopt;
  return found->second;
}

// An unparsable value gives the fallback silently, unlike the fields set in Apply.
int DeviceProperties::IntValue(std::string_view key, int fallback) const {
  auto text = Value(key);
  if (!text) return fallback;
  return ParseInt(*text).value_or(fallback);
}

DeviceProperties ParseDeviceProperties(std::string_view text, const Diagnostics& diagnostics) {
  DeviceProperties properties;
  size_t lineNumber = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    // A last line without '\n' is still read.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    // Section headers are skipped without starting a scope, so keys from all sections share one
    // map.
    if (line.empty() || line.front() == ';' || line.front() == '#' || line.front() == '[') continue;
    size_t equals = line.find('=');
    std::string_view key = equals == std::string_view::npos ? std::string_view() : Trim(line.substr(0, equals));
    // A line without '=' or with nothing before it is reported with its number and skipped.
    if (key.empty()) {
      diagnostics.Report("device.ini line " + std::to_string(lineNumber) + " skipped: " + std::string(line));
      continue;
    }
    // The value is everything after the first '=', so it may hold more '='; a key given twice
    // keeps its last value.
    properties.values[std::string(key)] = std::string(Trim(line.substr(equals + 1)));
  }
  Apply(properties, diagnostics);
  return properties;
}

DeviceProperties LoadDeviceProperties(const std::filesystem::path& file, const Diagnostics& diagnostics) {
  BufferedFile in = BufferedFile::Open(file, "rb");
  // An unreadable file gives the defaults the same way as a missing one.
  std::optional<std::string> text = in ? in.ReadToEnd() : std::nullopt;
  if (!text) return DeviceProperties{};
  return ParseDeviceProperties(*text, diagnostics);
}

}  // namespace mivo::platform
