/*
 * Implements a simulated power control and the host's. The simulated one records each request in
 * atomics. The host one writes backlight bl_power files and holds a logind sleep inhibitor's file
 * descriptor while an audio requirement is held. The host class guards the inhibitor and the
 * handles with one mutex: RequireAudioPower opens an inhibitor only when none is open, and
 * ReleaseAudioPower closes it only for the newest handle.
 */
#include "platform/PowerControl.h"

#include <unistd.h>

#include <fstream>
#include <system_error>

namespace mivo::platform {

bool SimulatedPowerControl::SetDisplayPower(uint32_t state) {
  if (!displaySupported_) return false;
  displayPower_.store(state);
  return true;
}

uintptr_t SimulatedPowerControl::RequireAudioPower() {
  // Handles count up from 1. Only the newest is remembered, so releasing an older one does
  // nothing.
  const uintptr_t handle = nextHandle_.fetch_add(1);
  held_.store(handle);
  return handle;
}

void SimulatedPowerControl::ReleaseAudioPower(uintptr_t requirement) {
  uintptr_t expected = requirement;
  // Clears held_ only if it still equals the given handle, so a stale or repeated release leaves
  // it unchanged.
  held_.compare_exchange_strong(expected, 0);
}

std::vector<std::filesystem::path> WritableBacklights(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> found;
  std::error_code error;
  // A missing or unreadable folder sets error and yields no entries instead of throwing.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::filesystem::path power = entry.path() / "bl_power";
    // Entries without a writable bl_power fail the access check and are skipped.
    if (access(power.c_str(), W_OK) == 0) found.push_back(power);
  }
  return found;
}

bool WriteBacklightPower(const std::vector<std::filesystem::path>& backlights, uint32_t state) {
  // The kernel's levels: 0 unblanked, 4 powered down.
  const char* level = state == kDisplayPowerOff ? "4" : "0";
  bool any = false;
  for (const auto& power : backlights) {
    std::ofstream file(power);
    file << level << '\n';
    file.flush();
    // A backlight counts as switched only if opening, writing and flushing it all succeeded.
    any = any || static_cast<bool>(file);
  }
  return any;
}

int TakeSleepInhibitor(DBusBus& bus) {
  return bus.CallForFile("org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                         "Inhibit", g_variant_new("(ssss)", "sleep", "Mivo", "Playing music", "block"));
}

HostPowerControl::HostPowerControl(DBusLink& systemBus, std::filesystem::path backlightFolder)
    : systemBus_(systemBus), backlightFolder_(std::move(backlightFolder)) {}

HostPowerControl::~HostPowerControl() {
  if (inhibitor_ >= 0) close(inhibitor_);
}

bool HostPowerControl::SetDisplayPower(uint32_t state) {
  // Backlights come and go with monitors: looked for at each switch.
  WriteBacklightPower(WritableBacklights(backlightFolder_), state);
  return true;
}

// Every requirement is a handle of its own; the lock is held while any is.
uintptr_t HostPowerControl::RequireAudioPower() {
  std::lock_guard lock(mutex_);
  if (inhibitor_ < 0) {
    // Without a system bus, or when logind refuses, inhibitor_ stays -1 and the next requirement
    // tries again. A handle is returned either way.
    if (DBusBus* bus = systemBus_.Bus()) inhibitor_ = TakeSleepInhibitor(*bus);
  }
  // Each call issues a new handle and replaces the held one. The inhibitor is shared, so only
  // releasing the newest handle drops it.
  held_ = nextHandle_++;
  return held_;
}

void HostPowerControl::ReleaseAudioPower(uintptr_t requirement) {
  std::lock_guard lock(mutex_);
  // Zero or a superseded handle is ignored.
  if (requirement != held_ || held_ == 0) return;
  held_ = 0;
  if (inhibitor_ >= 0) close(inhibitor_);
  inhibitor_ = -1;
}

int HostPowerControl::InhibitorFile() const {
  std::lock_guard lock(mutex_);
  return inhibitor_;
}

}  // namespace mivo::platform
