/*
 * Watches PulseAudio's default sink for an available headphone or headset port and calls back when
 * that changes. Connect starts a threaded main loop, waits until the context is ready, subscribes
 * to sink and server events and asks once. After that, every event reruns the chain Query,
 * OnServerInfo, OnSinkInfo, OnSinkPorts on the loop's thread. OnSinkPorts keeps the last state
 * under mutex_ and calls changed_ only once Connect has set connected_, so the first answer
 * reaches the caller through `plugged` instead.
 */
#include "platform/PulseHeadsetWatch.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <chrono>

namespace mivo::platform {

namespace {

constexpr auto kFirstAnswerWait = std::chrono::seconds(2);

bool NamesHeadset(const std::string& name) {
  std::string lower(name);
  // Lower-cases byte by byte through unsigned char, so names such as "Headphones" or "HEADSET"
  // match.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.find("headphone") != std::string::npos || lower.find("headset") != std::string::npos;
}

}  // namespace

bool HeadsetPortAvailable(const std::vector<SinkPort>& ports) {
  return std::any_of(ports.begin(), ports.end(), [](const SinkPort& port) {
    // A port counts by its type, or by its name only when PulseAudio reports no type. Either way
    // it counts only while it is available.
    const bool headset = port.type == PA_DEVICE_PORT_TYPE_HEADPHONES || port.type == PA_DEVICE_PORT_TYPE_HEADSET ||
                         (port.type == PA_DEVICE_PORT_TYPE_UNKNOWN && NamesHeadset(port.name));
    return headset && port.available;
  });
}

PulseHeadsetWatch::PulseHeadsetWatch(std::function<void(bool)> changed) : changed_(std::move(changed)) {}

std::unique_ptr<PulseHeadsetWatch> PulseHeadsetWatch::Connect(std::function<void(bool)> changed, bool& plugged) {
  std::unique_ptr<PulseHeadsetWatch> watch(new PulseHeadsetWatch(std::move(changed)));
  // A failed start returns null, and the destructor frees whatever loop and context were made.
  if (!watch->Start()) return nullptr;
  // Reading plugged_ and setting connected_ under one lock means a change lands either in
  // `plugged` or in the callback, never between them.
  std::lock_guard lock(watch->mutex_);
  plugged = watch->plugged_;
  watch->connected_ = true;
  return watch;
}

bool PulseHeadsetWatch::Start() {
  loop_ = pa_threaded_mainloop_new();
  if (loop_ == nullptr) return false;
  context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Mivo");
  if (context_ == nullptr) return false;
  pa_context_set_state_callback(context_, OnContextState, this);
  // No server is spawned for the watch, so it connects only to one that already runs.
  if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return false;
  // The loop lock is taken before the loop thread starts, so the state callback's signal cannot
  // come before the wait.
  pa_threaded_mainloop_lock(loop_);
  if (pa_threaded_mainloop_start(loop_) < 0) {
    pa_threaded_mainloop_unlock(loop_);
    return false;
  }
  for (;;) {
    const pa_context_state_t state = pa_context_get_state(context_);
    if (state == PA_CONTEXT_READY) break;
    // The context failed or was terminated, so the watch does not start.
    if (!PA_CONTEXT_IS_GOOD(state)) {
      pa_threaded_mainloop_unlock(loop_);
      return false;
    }
    // Releases the loop lock while waiting; OnContextState signals on every state change.
    pa_threaded_mainloop_wait(loop_);
  }
  pa_context_set_subscribe_callback(
      context_,
      [](pa_context*, pa_subscription_event_type_t, uint32_t, void* self) {
        static_cast<PulseHeadsetWatch*>(self)->Query();
      },
      this);
  const auto mask = static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SERVER);
  if (pa_operation* operation = pa_context_subscribe(context_, mask, nullptr, nullptr)) pa_operation_unref(operation);
  // Asks once now, because subscription events come only on later changes.
  Query();
  pa_threaded_mainloop_unlock(loop_);
  // The first answer gives the state at start; a server that does not answer in time leaves it
  // unplugged until it does.
  std::unique_lock lock(mutex_);
  // Waits at most 2 seconds for OnSinkPorts. A timeout still counts as a started watch.
  answeredNow_.wait_for(lock, kFirstAnswerWait, [this] { return answered_; });
  return true;
}

PulseHeadsetWatch::~PulseHeadsetWatch() {
  // The loop is stopped first, so no callback runs while the context is disconnected and freed.
  if (loop_ != nullptr) pa_threaded_mainloop_stop(loop_);
  if (context_ != nullptr) {
    pa_context_disconnect(context_);
    pa_context_unref(context_);
  }
  if (loop_ != nullptr) pa_threaded_mainloop_free(loop_);
}

void PulseHeadsetWatch::OnContextState(pa_context*, void* self) {
  pa_threaded_mainloop_signal(static_cast<PulseHeadsetWatch*>(self)->loop_, 0);
}

// On the watch's thread (or under its lock): the default sink, then its ports.
void PulseHeadsetWatch::Query() {
  if (pa_operation* operation = pa_context_get_server_info(context_, OnServerInfo, this)) pa_operation_unref(operation);
}

void PulseHeadsetWatch::OnServerInfo(pa_context* context, const pa_server_info* server, void* self) {
  // No server info or no default sink counts as an empty port list, so nothing is plugged.
  if (server == nullptr || server->default_sink_name == nullptr) {
    static_cast<PulseHeadsetWatch*>(self)->OnSinkPorts({});
    return;
  }
  if (pa_operation* operation = pa_context_get_sink_info_by_name(context, server->default_sink_name, OnSinkInfo, self))
    pa_operation_unref(operation);
}

void PulseHeadsetWatch::OnSinkInfo(pa_context*, const pa_sink_info* sink, int eol, void* self) {
  auto* watch = static_cast<PulseHeadsetWatch*>(self);
  // The sink list ends with a call whose eol is 1 and no sink. A negative eol means the lookup
  // failed.
  if (eol != 0 || sink == nullptr) {
    if (eol < 0) watch->OnSinkPorts({});  // no such sink: nothing is plugged into it
    return;
  }
  std::vector<SinkPort> ports;
  for (uint32_t i = 0; i < sink->n_ports; ++i) {
    const pa_sink_port_info* port = sink->ports[i];
    // A port without a name is kept with an empty name. Only PA_PORT_AVAILABLE_YES counts as
    // available, so unknown availability reads as unplugged.
    ports.push_back(SinkPort{port->name ? port->name : "", static_cast<int>(port->type),
                             port->available == PA_PORT_AVAILABLE_YES});
  }
  watch->OnSinkPorts(std::move(ports));
}

void PulseHeadsetWatch::OnSinkPorts(std::vector<SinkPort> ports) {
  const bool plugged = HeadsetPortAvailable(ports);
  std::unique_lock lock(mutex_);
  const bool told = connected_;
  // Every answer, changed or not, ends Start's wait.
  answered_ = true;
  answeredNow_.notify_all();
  if (plugged == plugged_) return;
  plugged_ = plugged;
  // The lock is released before changed_ runs, so the callback does not run under mutex_.
  lock.unlock();
  // Before Connect has returned, the state goes out as its answer instead.
  if (told) changed_(plugged);
}

}  // namespace mivo::platform
