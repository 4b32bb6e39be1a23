/*
 * Guards the row list with the mutex, so the main thread's replacement and the worker's copy never
 * overlap.
 */
#include "ui/ListDrawRequest.h"

namespace mivo {

void ListDrawRequest::SetRows(std::vector<std::u16string> folders) {
  std::lock_guard lock(mutex_);
  folders_ = std::move(folders);
}

std::vector<std::u16string> ListDrawRequest::Rows() const {
  std::lock_guard lock(mutex_);
  return folders_;
}

}  // namespace mivo
