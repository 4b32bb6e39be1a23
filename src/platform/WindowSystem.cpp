/*
 * Keeps this process's windows, one queue of posted messages, timers, focus and foreground under
 * one mutex, and links windows to other processes through named endpoints. Callers post into the
 * queue from any thread, and the main-thread loop (GetMessage, RunPending, RunFor) takes posted
 * messages first, then the quit message, then due timers. It dispatches each by calling the
 * window's procedure outside the lock, so a procedure may call back into the window system. Remote
 * windows get handles from the same counter as local ones. Taking one over swaps its endpoint file
 * for this process's own; giving it back moves the file back.
 */
#include "platform/WindowSystem.h"

#include <algorithm>
#include <cstdio>
#include <cerrno>
#include <limits>
#include <vector>

#include "platform/Win32Error.h"

namespace mivo::platform {
namespace {

// Handles advance by 0x10 from 0x10000, so every handle has its lowest bit clear and Plain maps
// both forms to it.
constexpr WindowHandle kHandleStep = 0x10;

// The "window with its owned windows" form sets the lowest bit; it names the same window.
WindowHandle Plain(WindowHandle window) { return window & ~WindowHandle{1}; }

// An absent name matches anything, so FindWindow(nullopt, nullopt) returns the first window it
// sees.
bool Matches(std::optional<std::u16string_view> wanted, std::u16string_view actual) {
  return !wanted || *wanted == actual;
}

// The previous procedure of a window of another process that this process took over: it passes
// each message on to the owner's endpoint, where it now waits under another file name. Setting it
// back as the window's procedure gives the window back.
struct OwnerForwarder {
  // The remote window this forwarder was made for; SetWindowProcedure compares it to tell a
  // give-back from a chained replacement.
  WindowHandle window;
  std::string movedPath;

  // Passes every message on as a post, so the answer is always 0 whatever the owner's procedure
  // returns.
  intptr_t operator()(WindowHandle, uint32_t message, uintptr_t wParam, intptr_t lParam) const {
    SendDatagram(movedPath, EndpointDatagram{DatagramKind::PostMessage, message, static_cast<uint64_t>(wParam),
                                             static_cast<int64_t>(lParam)});
    return 0;
  }
};

}  // namespace

// The timer table replays every missed expiry on a ManualClock but skips missed ones on a real
// clock. lastTick_ starts at the clock's tick, so the window system's own time starts at 0.
WindowSystem::WindowSystem(Clock& clock, WindowSystemOptions options)
    : clock_(clock),
      manualClock_(dynamic_cast<ManualClock*>(&clock)),
      diagnostics_(options.diagnostics ? *options.diagnostics : ownDiagnostics_),
      endpoints_(options.endpointFolder ? *options.endpointFolder : DefaultEndpointFolder()),
      source_(&defaultSource_),
      timers_(manualClock_ ? TimerCatchUp::Exact : TimerCatchUp::SkipMissed),
      lastTick_(clock.TickCount()) {}

WindowSystem::~WindowSystem() {
  // Windows of other processes still taken over go back to their owners.
  std::vector<WindowHandle> takenOver;
  {
    // Handles are gathered first because GiveBack takes the mutex itself and touches files, which
    // must not happen under the lock.
    std::lock_guard lock(mutex_);
    for (const auto& [handle, remote] : remotes_)
      if (remote.procedure) takenOver.push_back(handle);
  }
  for (WindowHandle handle : takenOver) GiveBack(handle);
  // Receiving threads post into this object: stop them while everything else is still alive.
  std::vector<std::unique_ptr<NamedEndpoint>> endpoints;
  {
    std::lock_guard lock(mutex_);
    // Endpoints are moved out under the lock but destroyed after it, since their receiving threads
    // may be waiting on it to post.
    for (auto& [handle, window] : windows_) endpoints.push_back(std::move(window.endpoint));
  }
  endpoints.clear();
}

// --- Windows ---

WindowHandle WindowSystem::CreateWindow(std::u16string className, std::u16string title, uint32_t style,
                                        WindowProcedure procedure, OutsideMessages outside) {
  WindowHandle handle;
  EndpointName name{std::move(className), std::move(title)};
  {
    std::lock_guard lock(mutex_);
    // Allocated under the lock so that windows created concurrently, local or remote, never share
    // a handle.
    handle = nextHandle_;
    nextHandle_ += kHandleStep;
    Window& window = windows_[handle];
    window.name = name;
    window.style = style;
    window.procedure = std::make_shared<WindowProcedure>(std::move(procedure));
    window.outside = std::make_shared<const OutsideMessages>(std::move(outside));
  }
  // Published before WM_CREATE, so that a second instance started during a long start-up finds it.
  if (!name.className.empty()) Publish(handle, name);
  // On -1 the window is removed without WM_DESTROY, and its endpoint, already published, is closed
  // with it.
  if (SendMessage(handle, WM_CREATE, 0, 0) == -1) {
    RemoveWindow(handle);
    return 0;
  }
  return handle;
}

bool WindowSystem::DestroyWindow(WindowHandle window) {
  window = Plain(window);
  {
    std::lock_guard lock(mutex_);
    Window* found = FindLocked(window);
    // The flag makes a second DestroyWindow, for example one made from inside WM_DESTROY, return
    // false instead of recursing. It also hides the window from FindLocal while it is still in the
    // map.
    if (!found || found->destroying) return false;
    found->destroying = true;
  }
  SendMessage(window, WM_DESTROY, 0, 0);
  RemoveWindow(window);
  return true;
}

void WindowSystem::RemoveWindow(WindowHandle window) {
  std::unique_ptr<NamedEndpoint> endpoint;
  {
    std::lock_guard lock(mutex_);
    auto found = windows_.find(window);
    if (found == windows_.end()) return;
    endpoint = std::move(found->second.endpoint);
    // Its timers, queued messages, focus and foreground go too. Losing the focus here posts no
    // WM_KILLFOCUS, since the window no longer exists to receive it.
    windows_.erase(found);
    timers_.KillAll(window);
    std::erase_if(posted_, [window](const Message& message) { return message.window == window; });
    if (focus_ == window) focus_ = 0;
    if (foreground_ == window) foreground_ = 0;
  }
  // Destroyed outside the lock: its receiving thread may be waiting for the lock to post.
  endpoint.reset();
}

bool WindowSystem::IsWindow(WindowHandle window) const {
  window = Plain(window);
  std::lock_guard lock(mutex_);
  // A remote handle counts until SendToRemote finds its owner gone and forgets it.
  return windows_.contains(window) || remotes_.contains(window);
}

WindowHandle WindowSystem::FindWindow(std::optional<std::u16string_view> className,
                                      std::optional<std::u16string_view> title) {
  if (WindowHandle local = FindLocal(className, title)) return local;
  return FindRemote(className, title);
}

WindowHandle WindowSystem::FindLocal(std::optional<std::u16string_view> className,
                                     std::optional<std::u16string_view> title) const {
  std::lock_guard lock(mutex_);
  for (const auto& [handle, window] : windows_) {
    if (!window.destroying && Matches(className, window.name.className) && Matches(title, window.name.title)) {
      return handle;
    }
  }
  return 0;
}

WindowHandle WindowSystem::FindRemote(std::optional<std::u16string_view> className,
                                      std::optional<std::u16string_view> title) {
  std::vector<EndpointName> candidates;
  std::string problem;
  // With both names known, the folder need not be listed; the one name is only checked for
  // liveness below.
  if (className && title) {
    candidates.push_back(EndpointName{std::u16string(*className), std::u16string(*title)});
  } else {
    for (auto& name : endpoints_.List(problem)) {
      if (Matches(className, name.className) && Matches(title, name.title)) candidates.push_back(std::move(name));
    }
    ReportFolderProblem(problem);
  }
  for (const auto& name : candidates) {
    bool alive = endpoints_.IsAlive(name, problem);
    ReportFolderProblem(problem);
    // A dead endpoint is skipped, so the next matching candidate is tried.
    if (!alive) continue;
    std::lock_guard lock(mutex_);
    // The same remote name always yields the same handle while it is remembered, so handles can be
    // compared.
    for (const auto& [handle, known] : remotes_) {
      if (known.name == name) return handle;
    }
    WindowHandle handle = nextHandle_;
    nextHandle_ += kHandleStep;
    remotes_.emplace(handle, RemoteWindow{name, nullptr, nullptr, {}});
    return handle;
  }
  return 0;
}

// Only WM_CLOSE has an effect; every other message answers 0.
intptr_t WindowSystem::DefWindowProc(WindowHandle window, uint32_t message, uintptr_t, intptr_t) {
  if (message == WM_CLOSE) DestroyWindow(window);
  return 0;
}

// --- Replaced procedures ---

WindowProcedure WindowSystem::SetWindowProcedure(WindowHandle window, WindowProcedure procedure, long& error) {
  window = Plain(window);
  error = ERROR_SUCCESS;
  {
    std::lock_guard lock(mutex_);
    if (Window* found = FindLocked(window)) {
      // Copied from the shared object; the old shared pointer stays alive in any SendMessage that
      // is running it.
      WindowProcedure previous = *found->procedure;
      // A new object: a call of the old procedure that is running keeps its own.
      found->procedure = std::make_shared<WindowProcedure>(std::move(procedure));
      return previous;
    }
    auto remote = remotes_.find(window);
    if (remote == remotes_.end()) {
      error = ERROR_INVALID_WINDOW_HANDLE;
      return {};
    }
    // Remote windows not yet taken over have no procedure and fall through to TakeOver below.
    if (remote->second.procedure) {
      const OwnerForwarder* forwarder = procedure.target<OwnerForwarder>();
      // Replacing a taken-over window's procedure chains like a local one. Only its own forwarder
      // coming back means giving the window back.
      if (forwarder == nullptr || forwarder->window != window) {
        WindowProcedure previous = *remote->second.procedure;
        remote->second.procedure = std::make_shared<WindowProcedure>(std::move(procedure));
        return previous;
      }
    }
  }
  // Reached outside the lock because both paths move endpoint files. A forwarder here gives the
  // window back; any other procedure takes the window over.
  if (procedure.target<OwnerForwarder>() != nullptr) return GiveBack(window);
  return TakeOver(window, std::move(procedure), error);
}

WindowProcedure WindowSystem::TakeOver(WindowHandle window, WindowProcedure procedure, long& error) {
  EndpointName name;
  {
    std::lock_guard lock(mutex_);
    name = remotes_.at(window).name;
  }
  int moveError = 0;
  // An empty path means the owner's endpoint could not be moved. ENOENT means it is gone, so the
  // handle is reported as invalid; any other error counts as access denied.
  std::string moved = endpoints_.MoveAside(name, moveError);
  if (moved.empty()) {
    error = moveError == ENOENT ? ERROR_INVALID_WINDOW_HANDLE : ERROR_ACCESS_DENIED;
    return {};
  }
  std::string problem;
  auto receive = [this, window](const EndpointDatagram& datagram) { OnTakenOverDatagram(window, datagram); };
  auto endpoint = NamedEndpoint::Open(endpoints_, name, std::move(receive), problem);
  if (!endpoint) {
    // The owner's endpoint returns to its name, so a failed takeover leaves the owner reachable as
    // before.
    endpoints_.MoveBack(moved, name);
    diagnostics_.Report("cannot take over a window of another program: " + problem);
    error = ERROR_ACCESS_DENIED;
    return {};
  }
  std::lock_guard lock(mutex_);
  RemoteWindow& remote = remotes_.at(window);
  remote.procedure = std::make_shared<WindowProcedure>(std::move(procedure));
  remote.endpoint = std::move(endpoint);
  remote.movedPath = moved;
  // The caller gets, as the "previous procedure", a forwarder to the owner's moved endpoint.
  // Setting it back is what triggers GiveBack.
  return OwnerForwarder{window, std::move(moved)};
}

WindowProcedure WindowSystem::GiveBack(WindowHandle window) {
  std::unique_ptr<NamedEndpoint> endpoint;
  std::shared_ptr<WindowProcedure> procedure;
  std::string moved;
  EndpointName name;
  {
    std::lock_guard lock(mutex_);
    RemoteWindow& remote = remotes_.at(window);
    endpoint = std::move(remote.endpoint);
    procedure = std::move(remote.procedure);
    moved = std::move(remote.movedPath);
    name = remote.name;
    // Messages that arrived while taken over and were not yet dispatched are dropped. They would
    // otherwise reach a window that now has no procedure here.
    std::erase_if(posted_, [window](const Message& message) { return message.window == window; });
  }
  // Closed outside the lock (its receiving thread may be waiting for it); closing removes our file.
  endpoint.reset();
  endpoints_.MoveBack(moved, name);
  // The remote entry stays, with no procedure, so later posts go to the owner again by datagram.
  return procedure ? *procedure : WindowProcedure{};
}

void WindowSystem::OnTakenOverDatagram(WindowHandle window, const EndpointDatagram& datagram) {
  // Bringing to front is the owner's business, so it is relayed to the owner's moved endpoint
  // instead of being queued.
  if (datagram.kind == DatagramKind::BringToFront) {
    std::string moved;
    {
      std::lock_guard lock(mutex_);
      auto remote = remotes_.find(window);
      if (remote == remotes_.end()) return;
      moved = remote->second.movedPath;
    }
    SendDatagram(moved, datagram);
    return;
  }
  std::lock_guard lock(mutex_);
  // Queued under the remote handle; DispatchMessage then finds the taken-over procedure through
  // ProcedureLocked.
  PostLocked(Message{window, datagram.id, static_cast<uintptr_t>(datagram.wParam),
                     static_cast<intptr_t>(datagram.lParam)});
}

std::shared_ptr<WindowProcedure> WindowSystem::ProcedureLocked(WindowHandle window) {
  if (Window* found = FindLocked(window)) return found->procedure;
  auto remote = remotes_.find(window);
  // Null for a remote window that is not taken over, which callers read as "send it to the owner".
  return remote == remotes_.end() ? nullptr : remote->second.procedure;
}

bool WindowSystem::EnableWindow(WindowHandle window, bool enable) {
  std::lock_guard lock(mutex_);
  Window* found = FindLocked(Plain(window));
  if (!found) return false;
  found->style = enable ? (found->style & ~WS_DISABLED) : (found->style | WS_DISABLED);
  return true;
}

bool WindowSystem::IsWindowEnabled(WindowHandle window) const {
  std::lock_guard lock(mutex_);
  const Window* found = FindLocked(Plain(window));
  return found && (found->style & WS_DISABLED) == 0;
}

bool WindowSystem::ShowWindow(WindowHandle window, ShowCommand command) {
  window = Plain(window);
  std::lock_guard lock(mutex_);
  Window* found = FindLocked(window);
  if (!found) return false;
  // Any command other than Minimize clears the minimised state. Minimize keeps WS_VISIBLE, so a
  // minimised window still counts as visible.
  found->minimized = command == ShowCommand::Minimize;
  if (command == ShowCommand::Hide) {
    found->style &= ~WS_VISIBLE;
  } else {
    found->style |= WS_VISIBLE;
  }
  // Hide and Minimize both take the foreground and focus away; Show gives neither back.
  if (command != ShowCommand::Show) {
    if (foreground_ == window) foreground_ = 0;
    if (focus_ == window) MoveFocusLocked(0);
  }
  return true;
}

bool WindowSystem::IsWindowVisible(WindowHandle window) const {
  std::lock_guard lock(mutex_);
  const Window* found = FindLocked(Plain(window));
  return found && (found->style & WS_VISIBLE) != 0;
}

bool WindowSystem::IsWindowMinimized(WindowHandle window) const {
  std::lock_guard lock(mutex_);
  const Window* found = FindLocked(Plain(window));
  return found && found->minimized;
}

bool WindowSystem::SetForegroundWindow(WindowHandle window) {
  window = Plain(window);
  {
    std::lock_guard lock(mutex_);
    if (FindLocked(window)) {
      foreground_ = window;
      MoveFocusLocked(window);
      return true;
    }
    if (!remotes_.contains(window)) return false;
  }
  // Sent outside the lock because it touches the endpoint folder and may forget the remote window.
  if (!SendToRemote(window, EndpointDatagram{DatagramKind::BringToFront, 0, 0, 0})) return false;
  std::lock_guard lock(mutex_);
  // The owner now holds the front, so this process gives up foreground and focus, posting
  // WM_KILLFOCUS to its focus window.
  foreground_ = 0;
  MoveFocusLocked(0);
  return true;
}

WindowHandle WindowSystem::GetForegroundWindow() const {
  std::lock_guard lock(mutex_);
  return foreground_;
}

WindowHandle WindowSystem::SetFocus(WindowHandle window) {
  window = Plain(window);
  std::lock_guard lock(mutex_);
  // 0 is allowed and just removes the focus; an unknown non-zero handle changes nothing and
  // returns 0.
  if (window != 0 && !FindLocked(window)) return 0;
  WindowHandle previous = focus_;
  MoveFocusLocked(window);
  return previous;
}

WindowHandle WindowSystem::GetFocus() const {
  std::lock_guard lock(mutex_);
  return focus_;
}

void WindowSystem::MoveFocusLocked(WindowHandle window) {
  WindowHandle previous = focus_;
  if (previous == window) return;
  focus_ = window;
  // The losing window is told only if it still exists locally. Both notices are posted, not sent,
  // so they arrive through the loop after the change.
  if (previous != 0 && FindLocked(previous)) PostLocked(Message{previous, WM_KILLFOCUS, window, 0});
  if (window != 0) PostLocked(Message{window, WM_SETFOCUS, previous, 0});
}

WindowSystem::Window* WindowSystem::FindLocked(WindowHandle window) {
  auto found = windows_.find(window);
  return found == windows_.end() ? nullptr : &found->second;
}

const WindowSystem::Window* WindowSystem::FindLocked(WindowHandle window) const {
  auto found = windows_.find(window);
  return found == windows_.end() ? nullptr : &found->second;
}

// --- Named endpoints ---

void WindowSystem::Publish(WindowHandle window, const EndpointName& name) {
  std::string problem;
  std::shared_ptr<const OutsideMessages> outside;
  {
    std::lock_guard lock(mutex_);
    // A window destroyed before this point is not published.
    if (Window* found = FindLocked(window)) outside = found->outside;
  }
  if (!outside) return;
  // The lambda holds its own reference to the accepted-message set, so it stays valid on the
  // receiving thread even after the window is erased.
  auto receive = [this, window, outside](const EndpointDatagram& datagram) { OnDatagram(window, *outside, datagram); };
  auto endpoint = NamedEndpoint::Open(endpoints_, name, std::move(receive), problem);
  if (!endpoint) {
    diagnostics_.Notice("window not reachable from other programs: " + problem);
    return;
  }
  std::lock_guard lock(mutex_);
  // If the window vanished meanwhile, the endpoint is dropped when this function returns, after
  // the lock is released, because it was declared before the lock.
  if (Window* found = FindLocked(window)) found->endpoint = std::move(endpoint);
}

// Runs on the endpoint's receiving thread, so it only uses calls that lock for themselves.
void WindowSystem::OnDatagram(WindowHandle window, const OutsideMessages& outside, const EndpointDatagram& datagram) {
  if (datagram.kind == DatagramKind::BringToFront) {
    SetForegroundWindow(window);
  } else if (outside.Accepts(datagram.id)) {
    PostMessage(window, datagram.id, static_cast<uintptr_t>(datagram.wParam), static_cast<intptr_t>(datagram.lParam));
  } else {
    char line[128];
    // The line is cut at 127 characters if the numbers are long.
    std::snprintf(line, sizeof line, "dropped message 0x%X (%llu, %lld) from another program: not one it may send",
                  datagram.id, static_cast<unsigned long long>(datagram.wParam),
                  static_cast<long long>(datagram.lParam));
    diagnostics_.Report(line);
  }
}

void WindowSystem::ReportFolderProblem(const std::string& problem) {
  {
    std::lock_guard lock(mutex_);
    // Only a change is reported, so a folder refused on every lookup is told once. An empty
    // problem resets this, so a problem that comes back is told again.
    if (problem == reportedFolderProblem_) return;
    reportedFolderProblem_ = problem;
  }
  if (!problem.empty()) diagnostics_.Notice(problem);
}

bool WindowSystem::SendToRemote(WindowHandle window, const EndpointDatagram& datagram) {
  EndpointName name;
  {
    std::lock_guard lock(mutex_);
    auto found = remotes_.find(window);
    if (found == remotes_.end()) return false;
    name = found->second.name;
  }
  std::string problem;
  SendResult result = endpoints_.Send(name, datagram, problem);
  ReportFolderProblem(problem);
  if (result == SendResult::Absent || result == SendResult::Refused) {
    std::lock_guard lock(mutex_);
    auto found = remotes_.find(window);
    // An owner that is gone or refuses is forgotten unless the window is taken over, so IsWindow
    // turns false and a later FindWindow hands out a new handle.
    if (found != remotes_.end() && !found->second.procedure) remotes_.erase(found);
  }
  return result == SendResult::Sent;
}

// --- Messages ---

bool WindowSystem::PostMessage(WindowHandle window, uint32_t id, uintptr_t wParam, intptr_t lParam) {
  window = Plain(window);
  {
    std::lock_guard lock(mutex_);
    // A window of another process that this process took over is answered here.
    if (ProcedureLocked(window)) {
      PostLocked(Message{window, id, wParam, lParam});
      return true;
    }
  }
  return SendToRemote(window, EndpointDatagram{DatagramKind::PostMessage, id, static_cast<uint64_t>(wParam),
                                               static_cast<int64_t>(lParam)});
}

void WindowSystem::PostLocked(const Message& message) {
  posted_.push_back(message);
  // Wakes a GetMessage or RunFor that is sleeping in the event source.
  source_->Wake();
}

intptr_t WindowSystem::SendMessage(WindowHandle window, uint32_t id, uintptr_t wParam, intptr_t lParam) {
  window = Plain(window);
  std::shared_ptr<WindowProcedure> procedure;
  {
    std::lock_guard lock(mutex_);
    procedure = ProcedureLocked(window);
    // The shared pointer is copied under the lock and called after it, so the procedure may
    // destroy its own window or call back in without deadlock.
    if (!procedure) return 0;
  }
  return *procedure ? (*procedure)(window, id, wParam, lParam) : 0;
}

void WindowSystem::PostQuitMessage(int code) {
  std::lock_guard lock(mutex_);
  quitPending_ = true;
  quitCode_ = code;
  source_->Wake();
}

int WindowSystem::QuitCode() const {
  std::lock_guard lock(mutex_);
  return quitCode_;
}

bool WindowSystem::SetTimer(WindowHandle window, uint32_t id, uint32_t periodMs) {
  window = Plain(window);
  std::lock_guard lock(mutex_);
  if (!FindLocked(window)) return false;
  timers_.Set(window, id, periodMs, NowLocked());
  source_->Wake();  // a waiting loop must recompute how long it may sleep
  return true;
}

bool WindowSystem::KillTimer(WindowHandle window, uint32_t id) {
  std::lock_guard lock(mutex_);
  return timers_.Kill(Plain(window), id);
}

bool WindowSystem::IsTimerSet(WindowHandle window, uint32_t id) const {
  std::lock_guard lock(mutex_);
  return timers_.IsSet(Plain(window), id);
}

uint64_t WindowSystem::NowLocked() {
  uint32_t tick = clock_.TickCount();
  // The 32-bit difference wraps correctly: from a last tick of 0xFFFFFFF0 to a tick of 0x10 adds
  // 0x20 = 32. This holds as long as calls come less than 2^32 ticks apart.
  now_ += static_cast<uint32_t>(tick - lastTick_);
  lastTick_ = tick;
  return now_;
}

WindowSystem::Fetched WindowSystem::TakeNext(Message& message) {
  std::lock_guard lock(mutex_);
  // A posted message always comes before the quit message and timers, so handlers' follow-ups run
  // before the next timer.
  if (!posted_.empty()) {
    message = posted_.front();
    posted_.pop_front();
    return Fetched::Message;
  }
  if (quitPending_) {
    // Cleared when handed out, so each PostQuitMessage yields one WM_QUIT. quitCode_ stays for
    // QuitCode().
    quitPending_ = false;
    message = Message{0, WM_QUIT, static_cast<uintptr_t>(quitCode_), 0};
    return Fetched::Quit;
  }
  if (auto due = timers_.TakeDue(NowLocked())) {
    message = Message{due->window, WM_TIMER, due->id, 0};
    return Fetched::Message;
  }
  return Fetched::Nothing;
}

void WindowSystem::WaitForWork(std::optional<uint64_t> until) {
  EventSource* source;
  std::optional<uint32_t> timeoutMs;
  {
    std::lock_guard lock(mutex_);
    source = source_;
    // A manual clock does not move while we sleep, so only a posted message can end the wait.
    std::optional<uint64_t> deadline = manualClock_ ? std::nullopt : timers_.NextDeadline();
    // The earlier of the next timer and the caller's end wins. For example, a timer due at 1500
    // with until = 1300 and now 1200 sleeps 100 ms.
    if (until && (!deadline || *until < *deadline)) deadline = until;
    if (deadline) {
      uint64_t now = NowLocked();
      uint64_t remaining = *deadline > now ? *deadline - now : 0;
      // A deadline already past gives 0, a poll. Long waits are capped at the largest int32 of
      // milliseconds; the loop then simply waits again.
      timeoutMs = static_cast<uint32_t>(std::min<uint64_t>(remaining, std::numeric_limits<int32_t>::max()));
    }
  }
  source->WaitForEvents(timeoutMs);
}

bool WindowSystem::GetMessage(Message& message) {
  for (;;) {
    switch (TakeNext(message)) {
      case Fetched::Message: return true;
      case Fetched::Quit: return false;
      // After any wake-up, real or spurious, the queue is checked again.
      case Fetched::Nothing: WaitForWork(std::nullopt); break;
    }
  }
}

bool WindowSystem::PeekMessage(Message& message) { return TakeNext(message) != Fetched::Nothing; }

intptr_t WindowSystem::DispatchMessage(const Message& message) {
  // Messages without a window, such as WM_QUIT, are not dispatched.
  if (message.window == 0) return 0;
  return SendMessage(message.window, message.id, message.wParam, message.lParam);
}

int WindowSystem::Run() {
  Message message;
  while (GetMessage(message)) DispatchMessage(message);
  return QuitCode();
}

bool WindowSystem::RunPending() {
  Message message;
  for (;;) {
    switch (TakeNext(message)) {
      // Loops until nothing is due, so messages posted by the handlers it calls are dispatched
      // too.
      case Fetched::Message: DispatchMessage(message); break;
      case Fetched::Quit: return false;
      case Fetched::Nothing: return true;
    }
  }
}

bool WindowSystem::RunFor(uint32_t ms) {
  uint64_t end;
  {
    std::lock_guard lock(mutex_);
    end = NowLocked() + ms;
  }
  // The end is taken from the window system's time, not the raw tick, so both paths compare
  // against NowLocked.
  return manualClock_ ? RunUntilManual(end) : RunUntilReal(end);
}

bool WindowSystem::RunUntilManual(uint64_t end) {
  for (;;) {
    if (!RunPending()) return false;
    uint64_t now;
    std::optional<uint64_t> next;
    {
      std::lock_guard lock(mutex_);
      now = NowLocked();
      next = timers_.NextDeadline();
    }
    // Timers beyond the end stay pending. For example, from 0 with RunFor(250) and a 100 ms timer,
    // the clock steps to 100 and 200, dispatching at each, then breaks because 300 > 250.
    if (!next || *next > end) break;
    // Advancing to the deadline makes the timer due, and the next RunPending dispatches it and
    // what it posts.
    if (*next > now) manualClock_->Advance(static_cast<uint32_t>(*next - now));
  }
  uint64_t now;
  {
    std::lock_guard lock(mutex_);
    now = NowLocked();
  }
  // Leaves the clock exactly at start + ms (250 in the example above) and dispatches what became
  // due there.
  if (end > now) manualClock_->Advance(static_cast<uint32_t>(end - now));
  return RunPending();
}

bool WindowSystem::RunUntilReal(uint64_t end) {
  for (;;) {
    if (!RunPending()) return false;
    {
      std::lock_guard lock(mutex_);
      // Checked after dispatching, so what was due at the end still runs.
      if (NowLocked() >= end) return true;
    }
    // Sleeps no later than the end, and earlier for a timer or a posted message.
    WaitForWork(end);
  }
}

void WindowSystem::SetEventSource(EventSource* source) {
  std::lock_guard lock(mutex_);
  // nullptr returns to the built-in source rather than leaving none.
  source_ = source ? source : &defaultSource_;
}

void WindowSystem::PollOutsideEvents() {
  EventSource* source;
  {
    std::lock_guard lock(mutex_);
    source = source_;
  }
  // The built-in source only carries this process's wake-ups, so polling it would bring nothing
  // from outside.
  if (source != &defaultSource_) source->WaitForEvents(0);
}

}  // namespace mivo::platform
