// The album art worker's pass over the album table, as the main thread sees it: it can end the pass
// and wait for it (before the table is rebuilt under it), and it names the album in the middle of
// the flow, which the worker leaves to the main thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace mivo {

class AlbumArtPass {
 public:
  // Main thread, right before it signals the worker's work event: passes may run again.
  void Allow();
  // Worker: a work signal arrived. Marks the pass as running, unless an abort came after the signal
  // (the table may be being rebuilt right now): then false, and the worker must not touch the table.
  bool Begin();
  // Worker: the pass is over; wakes a main thread waiting in AbortAndWait.
  void End();
  bool AbortRequested() const { return abort_.load(std::memory_order_acquire); }

  // Main thread: the album flow was left, or the program is closing.
  void Abort() { abort_.store(true, std::memory_order_release); }
  // Main thread: ends a running pass and returns once the worker has left the table.
  void AbortAndWait();
  bool Running() const;

  // The lock under which album records are published (CacheAlbumArt, CacheAlbumArtNow).
  std::mutex& records() { return records_; }

  // The album in the middle of the flow (1-based; 0 none), written by the main thread.
  std::atomic<int32_t> centreAlbum{0};

 private:
  mutable std::mutex mutex_;
  std::condition_variable ended_;
  bool running_ = false;
  std::atomic<bool> abort_{false};
  std::mutex records_;
};

}  // namespace mivo
