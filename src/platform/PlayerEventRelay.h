// The one event sink a player control may have, and the delivery of events to it. Delivery and
// Unadvise exclude each other, so a sink that was detached is never called afterwards.
#pragma once

#include <cstdint>
#include <mutex>

namespace mivo::platform {

// The receiver of a player control's events (see PlayerControl.h for the thread it is called on).
class PlayerEventSink {
 public:
  virtual ~PlayerEventSink() = default;
  virtual void PlayStateChange(int32_t newState) = 0;
  virtual void MediaError() = 0;
  // The sound output itself failed (the sound server went away, the device was unplugged); the
  // loaded file is kept where it was, not playing.
  virtual void OutputError() = 0;
};

class PlayerEventRelay {
 public:
  // 0 when a sink is already attached.
  uint32_t Advise(PlayerEventSink& sink);
  // Ignores a cookie that is not the attached one.
  void Unadvise(uint32_t cookie);

  // Events without an attached sink are dropped.
  void PlayStateChange(int32_t newState);
  void MediaError();
  void OutputError();

 private:
  std::mutex mutex_;
  PlayerEventSink* sink_ = nullptr;
  uint32_t cookie_ = 0;
  uint32_t lastCookie_ = 0;
};

}  // namespace mivo::platform
