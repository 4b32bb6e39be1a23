// The message loop's sleep when the program has a desktop window: it waits in SDL's event queue, so
// mouse, keyboard and window events wake it as promptly as posted messages do, and turns them into
// messages to the main window (touch messages with screen coordinates, phone keys, WM_CLOSE) and
// into the window system's focus.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/EventSource.h"
#include "platform/Message.h"
#include "platform/SdlInput.h"
#include "platform/SdlSubsystem.h"
#include "platform/WindowSystem.h"

union SDL_Event;

namespace mivo::platform {

class SdlEventSource final : public EventSource {
 public:
  // Null with `error` set when SDL's event queue cannot be had. `windows` and the target window
  // must outlive the source.
  static std::unique_ptr<SdlEventSource> Create(WindowSystem& windows, WindowHandle target, std::string& error);

  class Key {
    friend class SdlEventSource;
    Key() = default;
  };
  SdlEventSource(Key, WindowSystem& windows, WindowHandle target);

  void WaitForEvents(std::optional<uint32_t> timeoutMs) override;
  void Wake() override;

  // Called on the main thread when the window has been uncovered and needs its frame again.
  void SetExposedHandler(std::function<void()> handler) { exposed_ = std::move(handler); }

 private:
  void Handle(const SDL_Event& event);

  SdlSubsystem events_{SdlSubsystem::Kind::kEvents};
  WindowSystem& windows_;
  WindowHandle target_;
  uint32_t wakeEventType_ = 0;
  // One wake event in SDL's queue is enough however many threads post.
  std::atomic<bool> wakePending_{false};
  std::function<void()> exposed_;
  PointerPosition pointer_;
};

}  // namespace mivo::platform
