/*
 * Keeps the dummy core fed with fresh views. A hidden, disabled window of its own receives both a
 * change notice on the settings key and a timer tick every kNowPlayingRefreshMs, and each of them
 * becomes a Refresh. Start tears down any earlier watch first. Stop clears core_, which Refresh
 * checks, so a message that arrives after Stop does nothing.
 */
#include "playback/NowPlayingWatch.h"

namespace mivo {

namespace {
constexpr uint32_t kRefreshMessage = platform::WM_APP + 1;
constexpr uint32_t kRefreshTimer = 1;
}  // namespace

NowPlayingWatch::~NowPlayingWatch() { Stop(); }

void NowPlayingWatch::Start(platform::Device& device, const PlaybackState& playback, const Settings& settings,
                            DummyCore& core) {
  // A repeated Start keeps a single window and notification rather than adding more.
  Stop();
  device_ = &device;
  playback_ = &playback;
  settings_ = &settings;
  core_ = &core;
  platform::WindowSystem& windows = device.Windows();
  // No class name: the window is nobody's business outside the program.
  window_ = windows.CreateWindow(u"", u"", platform::WS_DISABLED,
                                 [this](platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                                        intptr_t lParam) -> intptr_t {
                                   if (message == kRefreshMessage || message == platform::WM_TIMER) {
                                     Refresh();
                                     return 0;
                                   }
                                   return device_->Windows().DefWindowProc(window, message, wParam, lParam);
                                 });
  // If the window cannot be made, neither the notification nor the timer is set up, yet core_
  // stays set, so a direct Refresh still works.
  if (window_ == 0) return;
  notification_ = device.Reg().NotifyOnChange(platform::RegistryRoot::CurrentUser, kSettingsKey, std::nullopt, windows,
                                              window_, kRefreshMessage);
  windows.SetTimer(window_, kRefreshTimer, kNowPlayingRefreshMs);
  Refresh();
}

void NowPlayingWatch::Stop() {
  notification_.Stop();
  if (window_ != 0) device_->Windows().DestroyWindow(window_);
  window_ = 0;
  core_ = nullptr;
}

void NowPlayingWatch::Refresh() {
  // Null after Stop, or before any Start.
  if (core_ == nullptr) return;
  core_->Update(
      ReadNowPlayingView(*playback_, *settings_, device_->Reg(), device_->Files(), device_->Time().TickCount()));
}

}  // namespace mivo
