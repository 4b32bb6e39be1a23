/*
 * Turns SDL's event queue into the message loop's sleep and wakeups. Create claims the events
 * subsystem and reserves one user event type for waking. WaitForEvents blocks in SDL, then drains
 * the queue through Handle, which passes input to TranslateSdlEvent and acts on its answer. Wake
 * may come from other threads; wakePending_ keeps at most one wake event queued until Handle takes
 * it out.
 */
#include "platform/SdlEventSource.h"

#include <SDL.h>

#include "platform/SdlInput.h"

namespace mivo::platform {

std::unique_ptr<SdlEventSource> SdlEventSource::Create(WindowSystem& windows, WindowHandle target, std::string& error) {
  auto source = std::make_unique<SdlEventSource>(Key(), windows, target);
  if (!source->events_.ok()) {
    error = "SDL events: " + source->events_.error();
    return nullptr;
  }
  // SDL answers (Uint32)-1 when no user event numbers remain; the reserved type is how Handle
  // tells a wake from input.
  const uint32_t type = SDL_RegisterEvents(1);
  if (type == static_cast<uint32_t>(-1)) {
    error = "SDL events: no user event type left";
    return nullptr;
  }
  source->wakeEventType_ = type;
  return source;
}

SdlEventSource::SdlEventSource(Key, WindowSystem& windows, WindowHandle target) : windows_(windows), target_(target) {}

void SdlEventSource::WaitForEvents(std::optional<uint32_t> timeoutMs) {
  SDL_Event event;
  // The timeout is capped at INT32_MAX because SDL takes an int, and an answer of 0 means nothing
  // arrived.
  const int got = timeoutMs ? SDL_WaitEventTimeout(&event, static_cast<int>(std::min<uint32_t>(*timeoutMs, INT32_MAX)))
                            : SDL_WaitEvent(&event);
  if (got == 0) return;
  Handle(event);
  while (SDL_PollEvent(&event) != 0) Handle(event);
}

void SdlEventSource::Wake() {
  // exchange returns the old flag, so a Wake while one is still queued pushes nothing.
  if (wakePending_.exchange(true)) return;
  SDL_Event event{};
  event.type = wakeEventType_;
  // A failed push clears the flag again, so a later Wake still tries.
  if (SDL_PushEvent(&event) != 1) wakePending_ = false;
}

void SdlEventSource::Handle(const SDL_Event& event) {
  if (event.type == wakeEventType_) {
    wakePending_ = false;
    return;
  }
  InputEvent input = TranslateSdlEvent(event, pointer_);
  switch (input.kind) {
    case InputEvent::Kind::kMessage: windows_.PostMessage(target_, input.message, input.wParam, input.lParam); break;
    case InputEvent::Kind::kFocusGained: windows_.SetFocus(target_); break;
    case InputEvent::Kind::kFocusLost: windows_.SetFocus(0); break;
    case InputEvent::Kind::kExposed:
      if (exposed_) exposed_();
      break;
    case InputEvent::Kind::kNone: break;
  }
}

}  // namespace mivo::platform
