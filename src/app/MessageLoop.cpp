/*
 * Runs the main thread's loop. Each message passes through `Pump`, which offers it to the main
 * window before dispatching it, and each is wrapped in `AsOneTurn`. `Run` blocks until quit,
 * `RunPending` drains what is queued, and `RunFor` repeats `RunPending` until a span of clock time
 * has passed.
 */
#include "app/MessageLoop.h"

#include <algorithm>

namespace mivo {

void MessagePump::Pump(const platform::Message& message) {
  AsOneTurn([&] {
    // Before a main window is set, or once it is destroyed, messages are dispatched directly.
    if (main_ != 0 && windows_.IsWindow(main_) &&
        windows_.SendMessage(main_, platform::WM_FORWARDMSG, 0, reinterpret_cast<intptr_t>(&message)) != 0)
      return;
    windows_.DispatchMessage(message);
  });
}

int MessagePump::Run() {
  platform::Message message;
  while (!quit_ && windows_.GetMessage(message)) Pump(message);
  // Set here as well, so later `RunPending` calls return false.
  quit_ = true;
  return windows_.QuitCode();
}

bool MessagePump::RunPending() {
  windows_.PollOutsideEvents();
  platform::Message message;
  while (!quit_ && windows_.PeekMessage(message)) {
    if (message.id == platform::WM_QUIT) {
      quit_ = true;
      break;
    }
    Pump(message);
  }
  return !quit_;
}

bool MessagePump::RunFor(uint32_t ms) {
  if (!RunPending()) return false;
  uint32_t start = clock_.TickCount();
  for (;;) {
    // Unsigned subtraction keeps the elapsed time right across a tick-count wrap.
    uint32_t elapsed = clock_.TickCount() - start;
    if (elapsed >= ms) return true;
    if (manualClock_) {
      manualClock_->Advance(1);
    } else {
      // Naps of at most 5 ms keep queued messages prompt; for example, ms 12 and elapsed 10 sleep
      // 2.
      clock_.Sleep(std::min<uint32_t>(ms - elapsed, 5));
    }
    if (!RunPending()) return false;
  }
}

}  // namespace mivo
