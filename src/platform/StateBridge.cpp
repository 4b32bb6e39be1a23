/*
 * Hands change notices from D-Bus to a window: NoticeTarget posts to whatever window was last set,
 * and ServiceWatch calls one callback for every signal and owner change of a service.
 */
#include "platform/StateBridge.h"

namespace mivo::platform {

void NoticeTarget::Set(MessagePoster* poster, WindowHandle window) {
  std::lock_guard lock(mutex_);
  poster_ = poster;
  window_ = window;
}

void NoticeTarget::Post(uint32_t message, uintptr_t wParam) {
  std::lock_guard lock(mutex_);
  // Posts nothing until Set has given a poster; lParam is always 0.
  if (poster_ != nullptr) poster_->PostMessage(window_, message, wParam, 0);
}

ServiceWatch::ServiceWatch(DBusBus& bus, const char* service, std::function<void()> changed)
    : signals_(bus.Subscribe(service, nullptr, nullptr, nullptr, nullptr,
                             [changed](const char*, const char*, GVariant*) { changed(); })),
      owner_(bus.WatchOwner(service, [changed](bool) { changed(); })) {}

}  // namespace mivo::platform
