// The battery and the mains as the system reports them, the system's power transitions (going to
// sleep, waking up), and a signal when either changes. The values
// are the system's own: the battery's charge in percent (0..100; 255 unknown, as on a machine
// without a battery) and the external-power line status (0 on battery, 1 on external power; 255
// unknown). A simulated device may report any byte.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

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
  // Set (auto reset) after each change of the status and each transition, for the thread that
  // follows them.
  virtual Event& Changed() = 0;
  // The power transitions (the system's power-state flags) since the last call, oldest first.
  virtual std::vector<uint32_t> TakeTransitions() = 0;
};

// The power-state flags of the transitions.
inline constexpr uint32_t kPowerStateOn = 0x10000000;
inline constexpr uint32_t kPowerStateOnUserIdle = 0x12010000;
inline constexpr uint32_t kPowerStateIdle = 0x00100000;
inline constexpr uint32_t kPowerStateUnattended = 0x00400000;

// The transitions a service reports from any thread, kept until they are taken.
class TransitionQueue {
 public:
  void Add(uint32_t flags, Event& changed);
  std::vector<uint32_t> Take();

 private:
  std::mutex mutex_;
  std::deque<uint32_t> flags_;
};

// The power supply of a simulated device: what it was given last (device.ini `battery` and
// `ac_line` at the start, 100 and 0 when absent).
class SimulatedPowerSupply final : public PowerSupply {
 public:
  explicit SimulatedPowerSupply(PowerStatus status) : status_(status) {}

  PowerStatus Status() override;
  Event& Changed() override { return changed_; }
  std::vector<uint32_t> TakeTransitions() override { return transitions_.Take(); }
  void Set(PowerStatus status);
  // A power transition, as `power state FLAGS` in a scenario.
  void AddTransition(uint32_t flags) { transitions_.Add(flags, changed_); }

 private:
  std::mutex mutex_;
  PowerStatus status_;
  Event changed_{EventReset::Auto, false};
  TransitionQueue transitions_;
};

}  // namespace mivo::platform
