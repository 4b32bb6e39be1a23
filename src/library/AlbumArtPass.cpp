/*
 * Coordinates the worker's pass with the main thread. `mutex_` guards `running_`, and Begin
 * refuses to start once an abort is set. End clears `running_` and notifies `ended_`, while
 * AbortAndWait sets the abort and sleeps until `running_` is false.
 */
#include "library/AlbumArtPass.h"

namespace mivo {

void AlbumArtPass::Allow() {
  std::lock_guard lock(mutex_);
  abort_.store(false, std::memory_order_release);
}

bool AlbumArtPass::Begin() {
  std::lock_guard lock(mutex_);
  if (abort_.load(std::memory_order_acquire)) return false;
  running_ = true;
  return true;
}

void AlbumArtPass::End() {
  {
    std::lock_guard lock(mutex_);
    running_ = false;
  }
  ended_.notify_all();
}

void AlbumArtPass::AbortAndWait() {
  std::unique_lock lock(mutex_);
  abort_.store(true, std::memory_order_release);
  ended_.wait(lock, [this] { return !running_; });
}

bool AlbumArtPass::Running() const {
  std::lock_guard lock(mutex_);
  return running_;
}

}  // namespace mivo
