/*
 * Holds at most one sink behind a mutex. Every event delivery and Unadvise take the same lock, so
 * an event runs either wholly before a detach or not at all after it.
 */
#include "platform/PlayerEventRelay.h"

namespace mivo::platform {

uint32_t PlayerEventRelay::Advise(PlayerEventSink& sink) {
  std::lock_guard lock(mutex_);
  if (sink_ != nullptr) return 0;
  sink_ = &sink;
  // Cookies count up from 1 and skip 0 when the counter wraps, because Advise uses 0 to mean
  // refusal.
  if (++lastCookie_ == 0) ++lastCookie_;
  cookie_ = lastCookie_;
  return cookie_;
}

void PlayerEventRelay::Unadvise(uint32_t cookie) {
  std::lock_guard lock(mutex_);
  if (cookie == 0 || cookie != cookie_) return;
  sink_ = nullptr;
  cookie_ = 0;
}

// The sink is called with the lock held, so a sink that calls Advise or Unadvise would lock the
// same std::mutex twice.
void PlayerEventRelay::PlayStateChange(int32_t newState) {
  std::lock_guard lock(mutex_);
  if (sink_ != nullptr) sink_->PlayStateChange(newState);
}

void PlayerEventRelay::MediaError() {
  std::lock_guard lock(mutex_);
  if (sink_ != nullptr) sink_->MediaError();
}

void PlayerEventRelay::OutputError() {
  std::lock_guard lock(mutex_);
  if (sink_ != nullptr) sink_->OutputError();
}

}  // namespace mivo::platform
