// What every telephony back end shares: the one registered application, its open lines, the calls
// it has heard of, and the hidden window that hands events to the application on the thread that
// initialised it. A back end counts its line devices, watches them in its own way and reports each
// call's new state here; the Telephony calls themselves are answered by this bookkeeping.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

#include "platform/Telephony.h"
#include "platform/WindowSystem.h"

namespace mivo::platform {

class CallLines {
 public:
  explicit CallLines(WindowSystem& windows);
  ~CallLines();
  CallLines(const CallLines&) = delete;
  CallLines& operator=(const CallLines&) = delete;

  // The Telephony calls, on the thread that runs the message loop. Initialize makes the hidden
  // window; a second application is refused while one is registered.
  uint32_t Initialize(LineEventSink& sink, uint32_t options, uint32_t deviceCount, LineAppHandle& app);
  uint32_t NegotiateApiVersion(LineAppHandle app, uint32_t device, uint32_t lowVersion, uint32_t highVersion,
                               uint32_t& version) const;
  uint32_t Open(LineAppHandle app, uint32_t device, LineHandle& line);
  uint32_t Close(LineHandle line);
  uint32_t GetCallInfo(CallHandle call, std::span<uint8_t> info) const;
  uint32_t Shutdown(LineAppHandle app);

  // Any thread: call `call` on line device `device` is now in `state`. The event reaches the
  // application when that device's line is open; the call's information is kept either way.
  void Report(uint32_t device, CallHandle call, uint32_t mediaMode, uint32_t state, std::u16string_view number);

 private:
  struct Call {
    uint32_t device = 0;
    uint32_t mediaMode = 0;
    uint32_t state = 0;
    std::u16string number;
  };
  struct Event {
    CallHandle call = 0;
    uint32_t state = 0;
  };

  intptr_t OnWindowMessage(uint32_t message);
  bool DeviceOpenLocked(uint32_t device) const;

  WindowSystem& windows_;
  WindowHandle window_ = 0;  // main thread only

  mutable std::mutex mutex_;
  LineEventSink* sink_ = nullptr;
  LineAppHandle app_ = 0;
  LineAppHandle nextApp_ = 1;
  uint32_t deviceCount_ = 0;
  std::map<LineHandle, uint32_t> openLines_;  // line → device
  LineHandle nextLine_ = 0x100;
  std::map<CallHandle, Call> calls_;
  std::deque<Event> events_;
};

}  // namespace mivo::platform
