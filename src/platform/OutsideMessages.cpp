/*
 * Decides whether a message number lies in any of the accepted inclusive ranges, or passes every
 * message when the object was built by All().
 */
#include "platform/OutsideMessages.h"

#include <algorithm>

namespace mivo::platform {

OutsideMessages OutsideMessages::All() {
  OutsideMessages all;
  all.all_ = true;
  return all;
}

bool OutsideMessages::Accepts(uint32_t message) const {
  return all_ || std::any_of(accepted_.begin(), accepted_.end(), [message](const MessageRange& range) {
           return message >= range.first && message <= range.last;
         });
}

}  // namespace mivo::platform
