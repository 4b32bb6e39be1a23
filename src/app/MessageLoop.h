// The program's message loop. Each message is first offered to the main window as WM_FORWARDMSG
// (its address in the last parameter; a nonzero answer consumes it), so that a control hosted in
// the window can take its keys first; otherwise it is dispatched. Each message is one turn of the
// loop: the settings hive is written at most once per turn, when the turn ends.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/Registry.h"
#include "platform/WindowSystem.h"

namespace mivo {

class MessagePump {
 public:
  // `registry`: the registry whose flushes each turn gathers; none writes them at once.
  MessagePump(platform::WindowSystem& windows, platform::Clock& clock, platform::ManualClock* manualClock,
              platform::Registry* registry = nullptr)
      : windows_(windows), clock_(clock), manualClock_(manualClock), registry_(registry) {}

  void SetMainWindow(platform::WindowHandle window) { main_ = window; }

  // Until the quit message; returns its code.
  int Run();
  // Dispatches what is due now; false once the quit message was reached.
  bool RunPending();
  // Runs for ms of clock time (on a manual clock, by moving it one millisecond at a time, so timers
  // expire exactly on their deadlines); false once the quit message was reached.
  bool RunFor(uint32_t ms);
  bool QuitReached() const { return quit_; }
  // Runs `work` (the main window's creation or destruction) as one turn of its own.
  template <class Work>
  auto AsOneTurn(Work&& work) {
    std::optional<platform::RegistryTurn> turn;
    if (registry_) turn.emplace(*registry_);
    return work();
  }
  int QuitCode() const { return windows_.QuitCode(); }

 private:
  void Pump(const platform::Message& message);

  platform::WindowSystem& windows_;
  platform::Clock& clock_;
  platform::ManualClock* manualClock_;
  platform::Registry* registry_;
  platform::WindowHandle main_ = 0;
  bool quit_ = false;
};

}  // namespace mivo
