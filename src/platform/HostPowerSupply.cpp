/*
 * Reads battery charge and external power from UPower on the system bus or from the kernel's
 * power-supply folder, choosing once at the first call to Status, Changed or TakeTransitions. With
 * UPower, property-change signals set the change event. Without it, a thread rereads the folder at
 * the poll interval and sets the event only when the reading differs. When a bus exists, logind's
 * PrepareForSleep signal feeds the transition queue in either case.
 */
#include "platform/HostPowerSupply.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <string>

namespace mivo::platform {

namespace {

constexpr const char* kUPower = "org.freedesktop.UPower";
constexpr const char* kUPowerPath = "/org/freedesktop/UPower";
constexpr const char* kDisplayDevice = "/org/freedesktop/UPower/devices/DisplayDevice";
constexpr const char* kUPowerDevice = "org.freedesktop.UPower.Device";
constexpr uint32_t kUPowerBatteryType = 2;

// Gives an empty word when the file is missing or unreadable, because the failed stream leaves it
// untouched; only the first whitespace-separated word is taken, so a trailing newline is dropped.
std::string ReadWord(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string word;
  in >> word;
  return word;
}

std::optional<int> ReadNumber(const std::filesystem::path& file) {
  const std::string word = ReadWord(file);
  int value = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || word.empty()) return std::nullopt;
  return value;
}

// Rounds to the nearest whole number and clamps into 0..100, e.g. 99.6 becomes 100 and a negative
// reading 0.
uint8_t Percent(double value) { return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 100L)); }

}  // namespace

PowerStatus ReadPowerSupplyFolder(const std::filesystem::path& folder) {
  std::optional<uint8_t> battery;
  bool external = false;
  std::error_code failure;
  std::vector<std::filesystem::path> supplies;
  for (const auto& entry : std::filesystem::directory_iterator(folder, failure)) supplies.push_back(entry.path());
  // Sorting by path makes "the first battery" stable, e.g. BAT0 before BAT1 whatever order the
  // directory lists them; a folder that cannot be listed gives an unknown charge on external
  // power.
  std::sort(supplies.begin(), supplies.end());
  for (const std::filesystem::path& supply : supplies) {
    const std::string type = ReadWord(supply / "type");
    if (type != "Battery") {
      // Any non-battery supply that is online marks external power; a missing online file counts
      // as offline.
      if (ReadNumber(supply / "online").value_or(0) != 0) external = true;
      continue;
    }
    // Batteries of mice and keyboards say so in their scope.
    if (ReadWord(supply / "scope") == "Device" || ReadNumber(supply / "present").value_or(1) == 0) continue;
    const std::string status = ReadWord(supply / "status");
    if (status == "Charging" || status == "Full") external = true;
    // Only the first qualifying battery's capacity is kept, but every battery's status still
    // counts toward external power.
    if (auto capacity = ReadNumber(supply / "capacity"); capacity && !battery) battery = Percent(*capacity);
  }
  if (!battery) return PowerStatus{kPowerValueUnknown, 1};
  return PowerStatus{*battery, static_cast<uint8_t>(external ? 1 : 0)};
}

std::optional<PowerStatus> ReadUPower(DBusBus& bus) {
  VariantPtr onBattery = bus.Property(kUPower, kUPowerPath, kUPower, "OnBattery");
  if (!onBattery || !g_variant_is_of_type(onBattery.get(), G_VARIANT_TYPE_BOOLEAN)) return std::nullopt;
  PowerStatus status;
  status.acLineStatus = g_variant_get_boolean(onBattery.get()) ? 0 : 1;
  VariantPtr display = bus.Properties(kUPower, kDisplayDevice, kUPowerDevice);
  const bool battery = VariantBool(display.get(), "IsPresent").value_or(false) &&
                       VariantUint(display.get(), "Type").value_or(0) == kUPowerBatteryType;
  // The percentage is used only when the display device is a present battery; otherwise
  // batteryPercent keeps its PowerStatus default.
  if (auto percentage = VariantDouble(display.get(), "Percentage"); battery && percentage)
    status.batteryPercent = Percent(*percentage);
  return status;
}

HostPowerSupply::HostPowerSupply(DBusLink& link, std::filesystem::path folder, uint32_t folderPollMs)
    : link_(link), folder_(std::move(folder)), folderPollMs_(folderPollMs) {}

HostPowerSupply::~HostPowerSupply() {
  // Subscriptions go first so no bus callback touches changed_ while members are torn down; then
  // the stop event ends the poller's wait before its thread is destroyed.
  subscriptions_.clear();
  stopPolling_.Set();
  poller_.reset();
}

void HostPowerSupply::Choose() {
  std::call_once(chosen_, [this] {
    DBusBus* bus = link_.Bus();
    if (bus != nullptr) {
      sleeping_ = bus->Subscribe("org.freedesktop.login1", "org.freedesktop.login1.Manager", "PrepareForSleep",
                                 "/org/freedesktop/login1", nullptr,
                                 [this](const char*, const char*, GVariant* parameters) {
                                   gboolean going = FALSE;
                                   g_variant_get(parameters, "(b)", &going);
                                   transitions_.Add(going ? kPowerStateIdle : kPowerStateOn, changed_);
                                 });
    }
    // UPower is chosen only if it answers now with a boolean OnBattery; otherwise the folder is
    // polled.
    if (bus != nullptr && ReadUPower(*bus)) {
      upower_ = bus;
      auto changed = [this](const char*, const char*, GVariant*) { changed_.Set(); };
      for (const char* path : {kUPowerPath, kDisplayDevice})
        subscriptions_.push_back(
            bus->Subscribe(kUPower, "org.freedesktop.DBus.Properties", "PropertiesChanged", path, nullptr, changed));
      return;
    }
    // The first reading is taken here: a change right after the first call is then seen.
    poller_ = Thread::Start([this, first = ReadPowerSupplyFolder(folder_)] { PollFolder(first); }, ThreadPriority::Default);
  });
}

void HostPowerSupply::PollFolder(PowerStatus last) {
  // The loop ends when Wait returns true. Each wait that returns false rereads the folder, and the
  // event is set only on a difference, so a steady machine wakes no one.
  while (!stopPolling_.Wait(folderPollMs_)) {
    const PowerStatus now = ReadPowerSupplyFolder(folder_);
    if (now == last) continue;
    last = now;
    changed_.Set();
  }
}

PowerStatus HostPowerSupply::Status() {
  Choose();
  if (upower_ != nullptr) {
    // UPower that went away since counts as a machine on external power with an unknown battery.
    return ReadUPower(*upower_).value_or(PowerStatus{kPowerValueUnknown, 1});
  }
  return ReadPowerSupplyFolder(folder_);
}

Event& HostPowerSupply::Changed() {
  Choose();
  return changed_;
}

std::vector<uint32_t> HostPowerSupply::TakeTransitions() {
  Choose();
  return transitions_.Take();
}

}  // namespace mivo::platform
