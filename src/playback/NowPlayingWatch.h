// Keeps the dummy core's view of what plays current while plug-ins are loaded: whenever a value of
// the settings key changes (the song, the cover and the paused state are published there, the
// volume kept there) and once a second for the position. It works through a hidden window of its
// own, so that every refresh runs on the main thread, between the main window's messages.
#pragma once

#include "common/Settings.h"
#include "platform/Device.h"
#include "playback/DummyCore.h"
#include "playback/PlaybackState.h"

namespace mivo {

inline constexpr uint32_t kNowPlayingRefreshMs = 1000;

class NowPlayingWatch {
 public:
  NowPlayingWatch() = default;
  ~NowPlayingWatch();
  NowPlayingWatch(const NowPlayingWatch&) = delete;
  NowPlayingWatch& operator=(const NowPlayingWatch&) = delete;

  // Everything given outlives the watch (or its Stop).
  void Start(platform::Device& device, const PlaybackState& playback, const Settings& settings, DummyCore& core);
  void Stop();
  // Reads the view and hands it to the core now.
  void Refresh();

 private:
  platform::Device* device_ = nullptr;
  const PlaybackState* playback_ = nullptr;
  const Settings* settings_ = nullptr;
  DummyCore* core_ = nullptr;
  platform::WindowHandle window_ = 0;
  platform::RegistryNotification notification_;
};

}  // namespace mivo
