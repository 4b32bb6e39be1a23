// Runs a scenario against the running program: touches, keys and messages go to the main window
// as messages, time moves on the program's clock (the manual one on a simulated device), and
// `dump` prints the state line to `out`.
#pragma once

#include <cstdio>
#include <vector>

#include "app/MessageLoop.h"
#include "app/ScenarioScript.h"

namespace mivo {

struct AppState;

class ScenarioRunner {
 public:
  ScenarioRunner(AppState& app, MessagePump& pump, std::FILE* out) : app_(app), pump_(pump), out_(out) {}

  // Runs the commands until the program quits; a scenario that ends without `quit` closes the
  // program as `quit` would. Returns the program's exit code.
  int Run(const std::vector<ScenarioCommand>& commands);

 private:
  bool Execute(const ScenarioCommand& command);
  bool Post(uint32_t message, uintptr_t wParam, intptr_t lParam);
  // A message to the simulated device's world; a device without one says so on standard error.
  bool Simulate(const ScenarioCommand& command, uint32_t message, uintptr_t wParam, intptr_t lParam);
  // The battery's new state or a power transition, and the wait until the power watch thread has
  // handled it (each of its wakes ends with a battery update).
  bool SimulateForPowerWatch(const ScenarioCommand& command, uint32_t message, uintptr_t wParam, intptr_t lParam);
  // A tilt sample, and the wait until the shake thread's poll that took it has ended.
  bool SimulateTilt(const ScenarioCommand& command);
  int Quit();

  AppState& app_;
  MessagePump& pump_;
  std::FILE* out_;
};

}  // namespace mivo
