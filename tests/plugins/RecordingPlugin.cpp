// A remote-control plug-in for the tests: it records what the player gives it (one line per call
// into MivoRecordingPluginLog) and, when asked through MivoRecordingPluginCall, calls a member of
// the controls that the core it was given hands out.
#include <cstring>
#include <mutex>
#include <utility>
#include <string>
#include <vector>

#include "playback/PluginApi.h"

namespace {

using namespace mivo::plugin;

std::mutex gMutex;
std::string gLog;
std::vector<class RecordingPlugin*> gPlugins;

void Note(const std::string& line) {
  std::lock_guard lock(gMutex);
  gLog += line + "\n";
}

class RecordingPlugin final : public PluginUI {
 public:
  RecordingPlugin() {
    std::lock_guard lock(gMutex);
    gPlugins.push_back(this);
  }
  Result SetCore(Core* core) override {
    core_ = core;
    Note(core ? "SetCore core" : "SetCore null");
    return kOk;
  }
  Result Create(Window* parent, uintptr_t* window) override {
    parent_ = parent;
    if (window) *window = 0;
    Note("Create " + std::to_string(parent ? parent->Handle() : 0));
    return kOk;
  }
  Result Destroy() override { return kOk; }
  Result DisplayPropertyPage(Window*) override { return kNotImplemented; }
  Result GetProperty(const char16_t*, std::u16string*) override { return kNotImplemented; }
  Result SetProperty(const char16_t*, const char16_t*) override { return kNotImplemented; }
  Result TranslateAccelerator(uint32_t, uintptr_t, intptr_t) override { return 1; }
  void Release() override {
    Note("Release");
    {
      std::lock_guard lock(gMutex);
      std::erase(gPlugins, this);
    }
    delete this;
  }

  int Call(const char* member) {
    if (core_ == nullptr) return -1;
    Controls* controls = nullptr;
    if (core_->get_controls(&controls) < 0 || controls == nullptr) return -1;
    if (!std::strcmp(member, "play")) return controls->play();
    if (!std::strcmp(member, "pause")) return controls->pause();
    if (!std::strcmp(member, "stop")) return controls->stop();
    if (!std::strcmp(member, "next")) return controls->next();
    if (!std::strcmp(member, "previous")) return controls->previous();
    if (!std::strcmp(member, "fastForward")) return controls->fastForward();
    if (!std::strcmp(member, "fastReverse")) return controls->fastReverse();
    if (!std::strcmp(member, "parent")) return parent_->PostMessage(kMessageCommand, kCommandRaise, 0) ? 0 : -1;
    return -1;
  }

 private:
  ~RecordingPlugin() = default;

  Core* core_ = nullptr;
  Window* parent_ = nullptr;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) PluginUI* MivoCreatePlugin() { return new RecordingPlugin(); }

// The lines recorded since the last call, which empties the record.
extern "C" __attribute__((visibility("default"))) const char* MivoRecordingPluginLog() {
  static std::string taken;
  std::lock_guard lock(gMutex);
  taken = std::exchange(gLog, std::string());
  return taken.c_str();
}

// Calls `member` ("play", "next", ... or "parent": a post to the parent window) on the newest
// plug-in; the call's result, -1 when there is no plug-in with a core.
extern "C" __attribute__((visibility("default"))) int MivoRecordingPluginCall(const char* member) {
  RecordingPlugin* plugin = nullptr;
  {
    std::lock_guard lock(gMutex);
    if (gPlugins.empty()) return -1;
    plugin = gPlugins.back();
  }
  return plugin->Call(member);
}
