// The battery and the mains as the system reports them, and a signal when that changes. The values
// are the system's own: the battery's charge in percent (0..100; 255 unknown, as on a machine
// without a battery) and the external-power line status (0 on battery, 1 on external power; 255
// unknown). A simulated device may report any byte.
#pragma once

#include <cstdint>

#include "platform/Threads.h"

namespace mivo::platform {

inline constexpr uint8_t kPowerValueUnknown = 255;

struct PowerStatus {
  uint8_t batteryPercent = kPowerValueUnknown;
  uint8_t acLineStatus = kPowerValueUnknown;

  friend bool operator==(const PowerStatus&, const PowerStatus&) = default;
};

class PowerSupply {
 public:
  virtual ~PowerSupply() = default;
  // The status now. Any thread.
  virtual PowerStatus Status() = 0;
  // Set (auto reset) after each change of the status, for the thread that follows it.
  virtual Event& Changed() = 0;
};

// The power supply of a simulated device: what it was given last (device.ini `battery` and
// `ac_line` at the start, 100 and 0 when absent).
class SimulatedPowerSupply final : public PowerSupply {
 public:
  explicit SimulatedPowerSupply(PowerStatus status) : status_(status) {}

  PowerStatus Status() override;
  Event& Changed() override { return changed_; }
  void Set(PowerStatus status);

 private:
  std::mutex mutex_;
  PowerStatus status_;
  Event changed_{EventReset::Auto, false};
};

}  // namespace mivo::platform
