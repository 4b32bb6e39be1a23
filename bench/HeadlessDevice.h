// A simulated handheld for the benchmarks that run the program: headless, its shell recorded, kept
// in `dir` (device/ and endpoints/ below it). Null when it cannot be made.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/Device.h"

namespace mivo::bench {

inline std::unique_ptr<platform::Device> HeadlessDevice(const std::filesystem::path& dir) {
  platform::DeviceOptions options;
  options.deviceFolder = dir / "device";
  options.endpointFolder = dir / "endpoints";
  options.headless = true;
  options.recordShell = true;
  std::string error;
  return platform::Device::Create(options, error);
}

}  // namespace mivo::bench
