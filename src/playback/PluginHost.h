// The remote-control plug-ins: the stock player's UI plug-ins registered under
// HKEY_LOCAL_MACHINE\Software\Microsoft\MediaPlayer\UIPlugins whose `FriendlyName` names "A2DP" or
// "AVRCP" (in capitals), at most 10 of them, each a shared library created with the main window as
// parent and handed the dummy core. Each subkey is one plug-in: its name identifies it, its value
// `Library` names the library file (a path of the host), which exports the plug-in's entry point.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Device.h"
#include "platform/SharedLibrary.h"
#include "playback/DummyCore.h"
#include "playback/PluginApi.h"

namespace mivo {

inline constexpr std::u16string_view kPluginsKey = u"Software\\Microsoft\\MediaPlayer\\UIPlugins";
inline constexpr std::u16string_view kPluginLibraryValue = u"Library";
inline constexpr int kMaxPlugins = 10;

// Whether a plug-in of this friendly name is one of the Bluetooth remote controls.
bool IsRemoteControlPlugin(std::u16string_view friendlyName);

class PluginHost {
 public:
  PluginHost();
  // Releases what is still loaded.
  ~PluginHost();
  PluginHost(const PluginHost&) = delete;
  PluginHost& operator=(const PluginHost&) = delete;

  // Loads the plug-ins (every step logged); returns how many were loaded. Without one, the dummy
  // core is gone again.
  int Load(platform::Device& device, platform::WindowHandle mainWindow);
  // Each plug-in gets its core taken back and is released, then the core goes.
  void Release();

  int Count() const { return static_cast<int>(plugins_.size()); }
  // Null while no plug-in is loaded.
  DummyCore* Core() { return core_.get(); }

 private:
  struct Loaded;
  class ParentWindow;

  static plugin::Result CreatePlugin(const platform::RegistryKey& entry, Loaded& loaded);

  std::unique_ptr<ParentWindow> parent_;
  std::unique_ptr<DummyCore> core_;
  std::vector<std::unique_ptr<Loaded>> plugins_;
};

}  // namespace mivo
