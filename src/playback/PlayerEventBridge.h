// The player's event sink: turns the control's events into WM_COMMAND messages posted to the main
// window, where the engine reacts to them on the main thread. Called on the control's own thread,
// it posts and keeps nothing but the Playing-event counter.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/Message.h"
#include "platform/PlayerControl.h"

namespace mivo {

// WM_COMMAND identifiers the bridge posts besides the play-state numbers themselves.
inline constexpr uint32_t kCommandFirstPlaying = 201;
inline constexpr uint32_t kCommandPlayerStopped = 204;
// The sound output failed: the queue pauses on its song instead of moving on.
inline constexpr uint32_t kCommandOutputFailed = 205;

class PlayerEventBridge final : public platform::PlayerEventSink {
 public:
  // The main window is looked up once, on the main thread, by whoever makes the bridge: finding
  // windows is a main-thread service, and the window outlives the player's connection.
  PlayerEventBridge(platform::MessagePoster& poster, platform::WindowHandle mainWindow)
      : poster_(poster), mainWindow_(mainWindow) {}

  // Posts the state; Stopped also posts 204; every second Playing also posts 201 (the first one
  // after start-up does not).
  void PlayStateChange(int32_t newState) override;
  // Posted as MediaEnded: the queue moves on as at the end of a song.
  void MediaError() override;
  // Posted as 205: no song would sound, so the queue must not move on.
  void OutputError() override;

 private:
  void Post(uint32_t command) { poster_.PostMessage(mainWindow_, platform::WM_COMMAND, command, 0); }

  platform::MessagePoster& poster_;
  platform::WindowHandle mainWindow_;
  std::atomic<uint8_t> playingCounter_{1};
};

}  // namespace mivo
