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

}  // namespace mivo::platform
