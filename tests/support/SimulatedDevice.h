// A simulated handheld in a temporary folder: manual clock, scripted player, recorded shell.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "common/Settings.h"
#include "platform/Device.h"
#include "support/TempDir.h"

namespace mivo::test {

// Owns a temporary folder and a platform::Device built in it. dir is declared before device, so it
// is made first and removed last, after the device that uses its folders.
class SimulatedDevice {
 public:
  SimulatedDevice() {
    platform::DeviceOptions options;
    options.deviceFolder = dir / "device";
    options.endpointFolder = dir / "endpoints";
    options.recordShell = true;
    options.headless = true;
    std::string error;
    device = platform::Device::Create(options, error);
    // Construction fails with Create's own error text instead of leaving a null device.
    if (!device) throw std::runtime_error(error);
  }

  platform::Device& operator*() { return *device; }
  platform::Device* operator->() { return device.get(); }
  // Relies on the device having been created with recordShell set, as the constructor does.
  platform::RecordingShell& Shell() { return *device->Recordings(); }
  std::filesystem::path Host(std::u16string_view devicePath) { return device->Files().HostPath(devicePath); }
  // Built from dir directly, the same folder that the constructor gives as deviceFolder.
  std::filesystem::path HivePath(const char* hive) { return dir / "device" / "registry" / hive; }
  platform::RegistryKey SettingsKey() {
    // Opens the settings key under CurrentUser, creating it if need be.
    return device->Reg().CreateKey(platform::RegistryRoot::CurrentUser, kSettingsKey);
  }

  TempDir dir;
  std::unique_ptr<platform::Device> device;
};

}  // namespace mivo::test
