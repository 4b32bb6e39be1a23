// This machine's battery and mains. UPower's display device on the system bus when UPower runs
// (its property changes set the change signal); otherwise the kernel's power-supply folder
// (/sys/class/power_supply), read again every 30 seconds. The choice is made at the first call.
// logind's PrepareForSleep tells the transitions: going to sleep is the idle state (the display goes
// dark), waking up the "on" state.
#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/DBusBus.h"
#include "platform/PowerSupply.h"

namespace mivo::platform {

// The status a power-supply folder shows: the charge of the first system battery that is present,
// and whether external power is there (a mains or USB supply online, or the battery charging or
// full). A machine without a battery is on external power with an unknown charge.
PowerStatus ReadPowerSupplyFolder(const std::filesystem::path& folder);

// UPower's status; nullopt when UPower does not answer.
std::optional<PowerStatus> ReadUPower(DBusBus& bus);

class HostPowerSupply final : public PowerSupply {
 public:
  static constexpr uint32_t kFolderPollMs = 30000;

  HostPowerSupply(DBusLink& link, std::filesystem::path folder = "/sys/class/power_supply",
                  uint32_t folderPollMs = kFolderPollMs);
  ~HostPowerSupply() override;

  PowerStatus Status() override;
  Event& Changed() override;
  std::vector<uint32_t> TakeTransitions() override;

 private:
  void Choose();
  void PollFolder(PowerStatus last);

  DBusLink& link_;
  const std::filesystem::path folder_;
  const uint32_t folderPollMs_;
  std::once_flag chosen_;
  DBusBus* upower_ = nullptr;  // null: the folder is read
  std::vector<DBusSubscription> subscriptions_;
  Event changed_{EventReset::Auto, false};
  TransitionQueue transitions_;
  DBusSubscription sleeping_;
  Event stopPolling_{EventReset::Manual, false};
  std::optional<Thread> poller_;
};

}  // namespace mivo::platform
