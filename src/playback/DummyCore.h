// The player core that remote-control plug-ins are handed (`CDummyWMPCore`, ProgID "dummy.WMPCore").
// Its controls turn the plug-ins' transport calls into commands to the window of class and title
// "Mivo": play, stop and pause post 101, fastForward 105, fastReverse 106, next 102, previous 103.
// Its reading members answer from the now-playing view that the program keeps current (Update);
// every other member succeeds and does nothing. Late-bound calls go through Invoke, which logs
// "Invoke ID: %d, %d params".
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/Clock.h"
#include "platform/WindowSystem.h"
#include "playback/NowPlayingView.h"
#include "playback/PluginApi.h"

namespace mivo {

inline constexpr std::u16string_view kDummyCoreProgId = u"dummy.WMPCore";
inline constexpr std::u16string_view kDummyCoreClassId = u"{B6A993E4-BFAA-452C-998F-BB4F6D6E0725}";

// Dispatch ids of the core's late-bound entries.
inline constexpr int32_t kDispatchClose = 1;
inline constexpr int32_t kDispatchGetControls = 2;
inline constexpr int32_t kDispatchGetCurrentPlaylist = 3;

class DummyCore final : public plugin::Core {
 public:
  DummyCore(platform::WindowSystem& windows, const platform::Clock& clock);
  ~DummyCore();
  DummyCore(const DummyCore&) = delete;
  DummyCore& operator=(const DummyCore&) = delete;

  // Main thread: what the core answers from now on. The listeners hear what changed: the play
  // state, the song, a jump of the position, the volume.
  void Update(const NowPlayingView& view);
  NowPlayingView View() const;
  uint32_t Now() const { return clock_.TickCount(); }
  // Posts WM_COMMAND `id` to the window of class and title "Mivo" when there is one.
  bool PostCommand(uint32_t id) const;

  plugin::Result GetIDsOfNames(const char16_t* name, int32_t* dispatchId) override;
  plugin::Result Invoke(int32_t dispatchId, plugin::DispatchArgument* arguments, uint32_t count) override;
  plugin::Result close() override;
  plugin::Result get_URL(std::u16string* url) override;
  plugin::Result put_URL(const char16_t* url) override;
  plugin::Result get_openState(int32_t* state) override;
  plugin::Result get_playState(int32_t* state) override;
  plugin::Result get_controls(plugin::Controls** controls) override;
  plugin::Result get_settings(plugin::Settings** settings) override;
  plugin::Result get_currentMedia(plugin::Media** media) override;
  plugin::Result put_currentMedia(plugin::Media* media) override;
  plugin::Result get_mediaCollection(void** collection) override;
  plugin::Result get_playlistCollection(void** collection) override;
  plugin::Result get_versionInfo(std::u16string* version) override;
  plugin::Result launchURL(const char16_t* url) override;
  plugin::Result get_network(void** network) override;
  plugin::Result get_currentPlaylist(plugin::Playlist** playlist) override;
  plugin::Result put_currentPlaylist(plugin::Playlist* playlist) override;
  plugin::Result get_cdromCollection(void** collection) override;
  plugin::Result get_closedCaption(void** caption) override;
  plugin::Result get_isOnline(bool* online) override;
  plugin::Result get_error(void** error) override;
  plugin::Result get_status(std::u16string* status) override;
  plugin::Result Advise(plugin::PlayerEvents* events) override;
  plugin::Result Unadvise(plugin::PlayerEvents* events) override;

  class Controls;
  class Playlist;
  class Media;
  class Settings;

 private:
  std::vector<plugin::PlayerEvents*> Listeners() const;

  platform::WindowSystem& windows_;
  const platform::Clock& clock_;
  std::unique_ptr<Media> media_;
  std::unique_ptr<Controls> controls_;
  std::unique_ptr<Playlist> playlist_;
  std::unique_ptr<Settings> settings_;

  mutable std::mutex mutex_;
  NowPlayingView view_;
  std::vector<plugin::PlayerEvents*> listeners_;
};

}  // namespace mivo
