// A wired headset seen through the sound server (PulseAudio, or PipeWire speaking its protocol):
// plugged in while a headphone or headset port of the default sink is available. Its own thread
// follows the server's sink and server changes.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_server_info;
struct pa_sink_info;

namespace mivo::platform {

struct SinkPort {
  std::string name;
  int type = 0;  // the server's port type (0 unknown, 3 headphones, 6 headset)
  bool available = false;
};

// True when a port for headphones or a headset is available (its jack is plugged). Servers that
// do not tell the type name such ports "headphone..." or "headset...".
bool HeadsetPortAvailable(const std::vector<SinkPort>& ports);

class PulseHeadsetWatch {
 public:
  // Null when no sound server answers. `plugged` gets the state now; `changed` is called (on the
  // watch's thread) with each change after that.
  static std::unique_ptr<PulseHeadsetWatch> Connect(std::function<void(bool plugged)> changed, bool& plugged);
  ~PulseHeadsetWatch();
  PulseHeadsetWatch(const PulseHeadsetWatch&) = delete;
  PulseHeadsetWatch& operator=(const PulseHeadsetWatch&) = delete;

 private:
  explicit PulseHeadsetWatch(std::function<void(bool)> changed);
  bool Start();
  void Query();
  void OnSinkPorts(std::vector<SinkPort> ports);

  static void OnContextState(pa_context* context, void* self);
  static void OnServerInfo(pa_context* context, const pa_server_info* server, void* self);
  static void OnSinkInfo(pa_context* context, const pa_sink_info* sink, int eol, void* self);

  std::function<void(bool)> changed_;
  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  std::mutex mutex_;
  std::condition_variable answeredNow_;
  bool answered_ = false;
  bool connected_ = false;  // Connect has handed the state out: changes are told from now on
  bool plugged_ = false;
};

}  // namespace mivo::platform
