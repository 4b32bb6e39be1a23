/*
 * Keeps the simulated status and the queued transitions under their own mutexes. It sets the
 * change event after each update, once the lock is released.
 */
#include "platform/PowerSupply.h"

namespace mivo::platform {

PowerStatus SimulatedPowerSupply::Status() {
  std::lock_guard lock(mutex_);
  return status_;
}

void SimulatedPowerSupply::Set(PowerStatus status) {
  {
    std::lock_guard lock(mutex_);
    status_ = status;
  }
  changed_.Set();
}

void TransitionQueue::Add(uint32_t flags, Event& changed) {
  {
    std::lock_guard lock(mutex_);
    flags_.push_back(flags);
  }
  changed.Set();
}

std::vector<uint32_t> TransitionQueue::Take() {
  std::lock_guard lock(mutex_);
  // Copies the transitions oldest first and then empties the queue, so each transition is taken
  // once.
  std::vector<uint32_t> taken(flags_.begin(), flags_.end());
  flags_.clear();
  return taken;
}

}  // namespace mivo::platform
