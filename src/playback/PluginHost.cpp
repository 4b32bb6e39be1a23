/*
 * Loads the remote-control plug-ins listed in the registry and keeps them alive until release.
 * Load walks the subkeys of the plug-ins key, keeps those whose friendly name passes
 * IsRemoteControlPlugin, and opens each one's library through CreatePlugin. Each plug-in is
 * created with the shared parent window and handed the shared dummy core. ParentWindow and the
 * core are created once per Load, before any plug-in, and are dropped only after every plug-in has
 * been released.
 */
#include "playback/PluginHost.h"

#include "platform/DebugLog.h"
#include "platform/Format.h"
#include "platform/Text.h"

namespace mivo {

namespace {

// The creation failures, as the platform's object creation reports them.
constexpr plugin::Result kClassNotRegistered = static_cast<plugin::Result>(0x80040154);
// Returned when the library file cannot be opened.
constexpr plugin::Result kModuleNotFound = static_cast<plugin::Result>(0x8007007E);
// Returned when the library opens but lacks the entry point.
constexpr plugin::Result kProcedureNotFound = static_cast<plugin::Result>(0x8007007F);

// Names are read into buffers of 260 characters, the terminator included.
constexpr size_t kNameCapacity = 260;

}  // namespace

// Plain case-sensitive substring match: "Stereo A2DP Control" passes, "a2dp" does not.
bool IsRemoteControlPlugin(std::u16string_view friendlyName) {
  return friendlyName.find(u"A2DP") != std::u16string_view::npos ||
         friendlyName.find(u"AVRCP") != std::u16string_view::npos;
}

// The main window as the plug-ins see their parent.
class PluginHost::ParentWindow final : public plugin::Window {
 public:
  ParentWindow(platform::WindowSystem& windows, platform::WindowHandle handle) : windows_(windows), handle_(handle) {}
  uintptr_t Handle() const override { return handle_; }
  bool PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override {
    return windows_.PostMessage(handle_, message, wParam, lParam);
  }

 private:
  platform::WindowSystem& windows_;
  platform::WindowHandle handle_;
};

// One loaded plug-in: released before its library is let go.
struct PluginHost::Loaded {
  std::unique_ptr<platform::SharedLibrary> library;
  plugin::PluginUI* plugin = nullptr;

  // The body runs before the members are destroyed, so the plug-in gives up the core and is
  // released while its library is still loaded; the library goes last.
  ~Loaded() {
    if (plugin != nullptr) {
      plugin->SetCore(nullptr);
      plugin->Release();
    }
  }
};

PluginHost::PluginHost() = default;

PluginHost::~PluginHost() { Release(); }

int PluginHost::Load(platform::Device& device, platform::WindowHandle mainWindow) {
  platform::Registry& registry = device.Reg();
  platform::RegistryKey plugins = registry.OpenKey(platform::RegistryRoot::LocalMachine, kPluginsKey);
  // Without the key nothing is created: parent_ and core_ stay null and Count() is 0.
  if (!plugins) return 0;
  parent_ = std::make_unique<ParentWindow>(device.Windows(), mainWindow);
  core_ = std::make_unique<DummyCore>(device.Windows(), device.Time());
  // kMaxPlugins limits the subkey indices examined, not the plug-ins loaded, since skipped entries
  // use up indices too.
  for (uint32_t index = 0; index < kMaxPlugins; ++index) {
    std::u16string subkey;
    // The first failed enumeration, normally the end of the list, or an over-long name ends the
    // scan.
    if (plugins.EnumSubKey(index, subkey) != platform::ERROR_SUCCESS || subkey.size() >= kNameCapacity) break;
    platform::RegistryKey entry =
        registry.OpenKey(platform::RegistryRoot::LocalMachine, platform::FormatString(520, u"%s\\%s", kPluginsKey, subkey));
    if (!entry) break;
    std::u16string friendlyName;
    if (entry.ReadString(u"FriendlyName", friendlyName, kNameCapacity) != platform::ERROR_SUCCESS) continue;
    DebugLine(u"Plugin name:%s", friendlyName);
    if (!IsRemoteControlPlugin(friendlyName)) continue;
    auto loaded = std::make_unique<Loaded>();
    // A negative result is a failure; at continue, loaded is destroyed, its plug-in pointer is
    // null and its library, if opened, is let go.
    if (plugin::Result result = CreatePlugin(entry, *loaded); result < 0) {
      DebugLine(u"%s (%d) Error 0x%0X", subkey, index, static_cast<uint32_t>(result));
      continue;
    }
    uintptr_t ownWindow = 0;
    loaded->plugin->Create(parent_.get(), &ownWindow);
    loaded->plugin->SetCore(core_.get());
    plugins_.push_back(std::move(loaded));
    DebugLine(u"Plugin %d loaded", Count());
  }
  // With nothing loaded, Core() returns null, which is the case callers test before using the
  // core.
  if (plugins_.empty()) {
    DebugLine(u"No Plugin loaded");
    core_.reset();
    parent_.reset();
  }
  return Count();
}

plugin::Result PluginHost::CreatePlugin(const platform::RegistryKey& entry, Loaded& loaded) {
  std::u16string path;
  if (entry.ReadString(kPluginLibraryValue, path) != platform::ERROR_SUCCESS || path.empty())
    return kClassNotRegistered;
  std::string problem;
  // The registry path is UTF-16; the library loader takes UTF-8.
  loaded.library = platform::SharedLibrary::Open(platform::text::ToUtf8(path), problem);
  if (!loaded.library) {
    DebugLine(u"%s", platform::text::FromUtf8(problem));
    return kModuleNotFound;
  }
  auto create = reinterpret_cast<plugin::CreatePluginFunction>(loaded.library->Symbol(plugin::kPluginEntryPoint));
  if (create == nullptr) return kProcedureNotFound;
  loaded.plugin = create();
  return loaded.plugin != nullptr ? plugin::kOk : plugin::kFail;
}

// Each pop_back destroys one Loaded, which withdraws the core from that plug-in before the core
// itself is reset.
void PluginHost::Release() {
  // Newest first, as they were stacked up.
  while (!plugins_.empty()) plugins_.pop_back();
  core_.reset();
  parent_.reset();
}

}  // namespace mivo
