// The system's power management as the program uses it: the display panel's power, the idle timer
// that would suspend the device, the unattended mode, and a power requirement that keeps the audio
// output device at full power while music plays.
//
// On a simulated device every request is kept, so scenarios and tests can see it. On this machine
// the panel is each writable backlight's `bl_power` (/sys/class/backlight), and the audio
// requirement is a systemd-logind "sleep" inhibitor lock, so that the machine does not suspend while
// music plays; the idle timer and the unattended mode have nothing to move here.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/DBusBus.h"

namespace mivo::platform {

// The display power states the program sends.
inline constexpr uint32_t kDisplayPowerOn = 1;
inline constexpr uint32_t kDisplayPowerOff = 4;
// The audio device's full-power state (D0).
inline constexpr uint32_t kDevicePowerFull = 0;

class PowerControl {
 public:
  virtual ~PowerControl() = default;

  // The display driver takes display power states.
  virtual bool DisplayPowerSupported() = 0;
  // Sends a display power state; false when it could not be applied.
  virtual bool SetDisplayPower(uint32_t state) = 0;
  // Starts the system's idle timer again, so that the device does not suspend for a while yet.
  virtual void ResetIdleTimer() = 0;
  // Enters (asking for the power state "on" first) or leaves the unattended mode, in which sound
  // goes on while the user has switched the device off.
  virtual void SetUnattendedMode(bool on) = 0;
  // The audio output device's power state (0 full .. 4 off); nullopt when it has no power management.
  virtual std::optional<uint32_t> AudioDevicePowerState() = 0;
  // Holds the audio output device at full power; the requirement's handle (never 0), or 0 when the
  // system refuses.
  virtual uintptr_t RequireAudioPower() = 0;
  virtual void ReleaseAudioPower(uintptr_t requirement) = 0;
};

// A simulated device's power management: device.ini `display_power_control` says whether the panel
// can be switched; everything asked is remembered.
class SimulatedPowerControl final : public PowerControl {
 public:
  explicit SimulatedPowerControl(bool displaySupported) : displaySupported_(displaySupported) {}

  bool DisplayPowerSupported() override { return displaySupported_; }
  bool SetDisplayPower(uint32_t state) override;
  void ResetIdleTimer() override { idleResets_.fetch_add(1); }
  void SetUnattendedMode(bool on) override { unattended_.store(on); }
  std::optional<uint32_t> AudioDevicePowerState() override { return kDevicePowerFull; }
  uintptr_t RequireAudioPower() override;
  void ReleaseAudioPower(uintptr_t requirement) override;

  uint32_t DisplayPower() const { return displayPower_.load(); }
  uint32_t IdleResets() const { return idleResets_.load(); }
  bool Unattended() const { return unattended_.load(); }
  // The requirement held now; 0 when none.
  uintptr_t AudioRequirement() const { return held_.load(); }

 private:
  const bool displaySupported_;
  std::atomic<uint32_t> displayPower_{kDisplayPowerOn};
  std::atomic<uint32_t> idleResets_{0};
  std::atomic<bool> unattended_{false};
  std::atomic<uintptr_t> held_{0};
  std::atomic<uintptr_t> nextHandle_{1};
};

// The backlights of a folder like /sys/class/backlight whose `bl_power` can be written.
std::vector<std::filesystem::path> WritableBacklights(const std::filesystem::path& folder);
// Writes the display power state to each backlight (0 on, 4 off: the kernel's blanking levels, which
// are the program's states 1 and 4 save for "on"); true when one took it.
bool WriteBacklightPower(const std::vector<std::filesystem::path>& backlights, uint32_t state);

// This machine's power management.
class HostPowerControl final : public PowerControl {
 public:
  explicit HostPowerControl(DBusLink& systemBus, std::filesystem::path backlightFolder = "/sys/class/backlight");
  ~HostPowerControl() override;

  // The panel of a desktop window can always go black; a backlight goes off as well when there is one.
  bool DisplayPowerSupported() override { return true; }
  bool SetDisplayPower(uint32_t state) override;
  void ResetIdleTimer() override {}
  void SetUnattendedMode(bool) override {}
  std::optional<uint32_t> AudioDevicePowerState() override { return kDevicePowerFull; }
  uintptr_t RequireAudioPower() override;
  void ReleaseAudioPower(uintptr_t requirement) override;

  // The inhibitor lock's file while one is held; -1 otherwise.
  int InhibitorFile() const;

 private:
  DBusLink& systemBus_;
  const std::filesystem::path backlightFolder_;
  mutable std::mutex mutex_;
  int inhibitor_ = -1;
  uintptr_t held_ = 0;
  uintptr_t nextHandle_ = 1;
};

// Takes a logind inhibitor lock ("sleep", blocking) for the program; its file (closing it releases
// the lock), or -1 when logind does not answer.
int TakeSleepInhibitor(DBusBus& bus);

}  // namespace mivo::platform
