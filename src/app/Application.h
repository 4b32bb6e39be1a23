// The life of the process once its device exists: the registration switches, the single-instance
// rule, the main window, and the message loop or a scenario.
#pragma once

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ScenarioScript.h"
#include "platform/Device.h"

namespace mivo {

// 0x80004005: what the process returns when its window cannot be created.
inline constexpr int kExitWindowFailed = static_cast<int>(0x80004005u);
// How long after SIGTERM, SIGINT or SIGHUP the program may take to close before its watchdog ends it.
inline constexpr std::chrono::seconds kCloseAfterSignalLimit{5};
// What it returns when start-up failed (after its message), or when a scenario could not run.
inline constexpr int kExitStartFailed = 1;

struct ApplicationOptions {
  RegistrationSwitch registration = RegistrationSwitch::None;
  std::u16string serverPath;        // the program file, for the registration
  std::u16string pluginLibrary;     // the MPRIS plug-in's library (host path), for the registration
  std::u16string musicFolder;       // device path given on the command line; empty: the settings'
  std::optional<platform::PlayerKind> playerKind;  // --engine; empty: the device's default
  std::optional<std::vector<ScenarioCommand>> scenario;  // run this instead of the plain loop
  std::FILE* scenarioOutput = stdout;
};

// Returns the process's exit code.
int RunApplication(platform::Device& device, const ApplicationOptions& options);

}  // namespace mivo
