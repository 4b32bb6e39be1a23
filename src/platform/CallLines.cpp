/*
 * Keeps the bookkeeping behind the Telephony line calls. Initialize registers one application and
 * creates a hidden window. Open and Close map line handles to device numbers. Report records each
 * call and, when its device has an open line, queues an Event and posts one message to the window.
 * OnWindowMessage, run by that window's message loop, takes one queued event per message and hands
 * it to the sink outside the lock, so the sink can call back into GetCallInfo. A single mutex
 * guards the shared state. Shutdown clears it and destroys the window, which drops any events
 * still queued.
 */
#include "platform/CallLines.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace mivo::platform {

namespace {

// One posted message per queued event; the window takes them in order.
constexpr uint32_t kLineEventMessage = WM_USER + 1;

}  // namespace

CallLines::CallLines(WindowSystem& windows) : windows_(windows) {}

CallLines::~CallLines() {
  // The window is still here only when the registered application never called Shutdown.
  if (window_ != 0) windows_.DestroyWindow(window_);
}

uint32_t CallLines::Initialize(LineEventSink& sink, uint32_t options, uint32_t deviceCount, LineAppHandle& app) {
  // The device count given here bounds the device numbers that NegotiateApiVersion and Open accept
  // later.
  if (options != LINEINITIALIZEEXOPTION_USEHIDDENWINDOW) return LINEERR_OPERATIONFAILED;
  {
    std::lock_guard lock(mutex_);
    if (app_ != 0) return LINEERR_OPERATIONFAILED;
  }
  // Made outside the lock: creating a window calls its procedure.
  WindowHandle window = windows_.CreateWindow(u"", u"", 0, [this](WindowHandle, uint32_t message, uintptr_t, intptr_t) {
    return OnWindowMessage(message);
  });
  if (window == 0) return LINEERR_NOMEM;
  std::lock_guard lock(mutex_);
  window_ = window;
  sink_ = &sink;
  // Application handles start at 1 and grow with each registration, so a handle from before a
  // Shutdown never matches the next one; 0 stays "none".
  app_ = nextApp_++;
  deviceCount_ = deviceCount;
  app = app_;
  return 0;
}

uint32_t CallLines::NegotiateApiVersion(LineAppHandle app, uint32_t device, uint32_t lowVersion,
                                        uint32_t highVersion, uint32_t& version) const {
  std::lock_guard lock(mutex_);
  if (app == 0 || app != app_) return LINEERR_INVALAPPHANDLE;
  if (device >= deviceCount_) return LINEERR_BADDEVICEID;
  // The requested range must overlap kTapiVersion1_3..kTapiVersion2_0. The answer is highVersion
  // clamped to kTapiVersion2_0: a high above 2.0 gives 2.0, and a high inside the range is
  // returned as it is.
  if (lowVersion > kTapiVersion2_0 || highVersion < kTapiVersion1_3 || lowVersion > highVersion)
    return LINEERR_INCOMPATIBLEAPIVERSION;
  version = std::min(highVersion, kTapiVersion2_0);
  return 0;
}

uint32_t CallLines::Open(LineAppHandle app, uint32_t device, LineHandle& line) {
  std::lock_guard lock(mutex_);
  if (app == 0 || app != app_) return LINEERR_INVALAPPHANDLE;
  if (device >= deviceCount_) return LINEERR_BADDEVICEID;
  // Line handles start at 0x100, one per Open. Opening the same device again gives a second handle
  // for it.
  line = nextLine_++;
  openLines_[line] = device;
  return 0;
}

uint32_t CallLines::Close(LineHandle line) {
  std::lock_guard lock(mutex_);
  return openLines_.erase(line) != 0 ? 0 : LINEERR_INVALLINEHANDLE;
}

uint32_t CallLines::GetCallInfo(CallHandle call, std::span<uint8_t> info) const {
  std::lock_guard lock(mutex_);
  if (app_ == 0) return LINEERR_UNINITIALIZED;
  auto found = calls_.find(call);
  if (found == calls_.end()) return LINEERR_INVALCALLHANDLE;
  // The buffer must reach past the used-size field (its offset plus 4 bytes) before any field is
  // read or written.
  if (info.size() < kCallInfoUsedSize + 4) return LINEERR_STRUCTURETOOSMALL;
  // The caller's stated total is clamped to the real span, so the writes below stay inside the
  // span even when the stated size is larger.
  const size_t total = std::min<size_t>(CallInfoField(info, kCallInfoTotalSize), info.size());
  if (total < kCallInfoUsedSize + 4) return LINEERR_STRUCTURETOOSMALL;
  const Call& c = found->second;
  // The number is kept as UTF-16 code units of 2 bytes each. For example, "123" takes 6 bytes, so
  // needed is kCallInfoFixedSize + 6.
  const size_t numberBytes = c.number.size() * 2;
  const auto needed = static_cast<uint32_t>(kCallInfoFixedSize + numberBytes);
  SetCallInfoField(info, kCallInfoNeededSize, needed);
  // When the buffer is too small, only the needed and used sizes are filled in and the call still
  // succeeds. The caller learns the size from the needed field and asks again.
  if (needed > total) {
    SetCallInfoField(info, kCallInfoUsedSize, kCallInfoUsedSize + 4);
    return 0;
  }
  SetCallInfoField(info, kCallInfoUsedSize, needed);
  SetCallInfoField(info, kCallInfoLineDevice, c.device);
  SetCallInfoField(info, kCallInfoMediaMode, c.mediaMode);
  SetCallInfoField(info, kCallInfoCallState, c.state);
  SetCallInfoField(info, kCallInfoNumberSize, static_cast<uint32_t>(numberBytes));
  SetCallInfoField(info, kCallInfoNumberOffset, kCallInfoFixedSize);
  // Each code unit is written low byte first, right after the fixed part.
  for (size_t i = 0; i < c.number.size(); ++i) {
    info[kCallInfoFixedSize + 2 * i] = static_cast<uint8_t>(c.number[i]);
    info[kCallInfoFixedSize + 2 * i + 1] = static_cast<uint8_t>(c.number[i] >> 8);
  }
  return 0;
}

uint32_t CallLines::Shutdown(LineAppHandle app) {
  WindowHandle window = 0;
  {
    std::lock_guard lock(mutex_);
    if (app == 0 || app != app_) return LINEERR_INVALAPPHANDLE;
    app_ = 0;
    sink_ = nullptr;
    openLines_.clear();
    calls_.clear();
    events_.clear();
    // Zeroing window_ here keeps the destructor from destroying the window a second time.
    window = std::exchange(window_, 0);
  }
  // Its queued messages go with it, so no event follows the shutdown.
  windows_.DestroyWindow(window);
  return 0;
}

void CallLines::Report(uint32_t device, CallHandle call, uint32_t mediaMode, uint32_t state,
                       std::u16string_view number) {
  std::lock_guard lock(mutex_);
  if (app_ == 0) return;
  // The call is recorded even when no line is open on its device, so GetCallInfo can still answer
  // for it. A later report for the same handle replaces it.
  calls_[call] = Call{device, mediaMode, state, std::u16string(number)};
  if (!DeviceOpenLocked(device)) return;
  // Each queued event gets exactly one posted message, so the number of messages matches the
  // queue.
  events_.push_back(Event{call, state});
  windows_.PostMessage(window_, kLineEventMessage, 0, 0);
}

bool CallLines::DeviceOpenLocked(uint32_t device) const {
  return std::any_of(openLines_.begin(), openLines_.end(), [device](const auto& line) { return line.second == device; });
}

intptr_t CallLines::OnWindowMessage(uint32_t message) {
  // Messages other than the line event are answered with 0 and do nothing.
  if (message != kLineEventMessage) return 0;
  Event event;
  LineEventSink* sink = nullptr;
  {
    std::lock_guard lock(mutex_);
    // After Shutdown the queue is empty and the sink is null, so a late message delivers nothing.
    if (events_.empty() || sink_ == nullptr) return 0;
    event = events_.front();
    events_.pop_front();
    sink = sink_;
  }
  // Called without the lock: the application asks for call information from here.
  sink->OnLineEvent(event.call, LINE_CALLSTATE, event.state, 0, 0);
  return 0;
}

}  // namespace mivo::platform
