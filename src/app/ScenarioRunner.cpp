/*
 * Plays a parsed scenario against the running program, one command at a time, on the thread that
 * runs the message pump. Input commands post messages to the main window and world commands post
 * to the simulated device's window. After each post the pump handles what is pending, so a line's
 * effect is in place before the next line runs. Battery, power and tilt lines also wait in real
 * time for a background thread to react. Each step returns what the pump reports; false stops Run,
 * which then returns the pump's quit code.
 */
#include "app/ScenarioRunner.h"

#include <chrono>
#include <thread>

#include "app/AppState.h"
#include "app/DisplayRotation.h"
#include "app/StateDump.h"

namespace mivo {

namespace {
// This is the hold, in the pump's time, between a tap's button-down and its button-up.
constexpr uint32_t kTapHoldMs = 150;

// How long (real time) a battery or power line waits for the power watch thread to tell the status.
constexpr auto kBatteryUpdateWait = std::chrono::seconds(5);
// How long (real time) a tilt line waits for the shake thread to take its sample.
constexpr auto kTiltTakenWait = std::chrono::milliseconds(1000);

// The command's first two numbers become X and Y in a mouse message's lParam, after being narrowed
// to int.
intptr_t PointOf(const ScenarioCommand& command) {
  return platform::MakePointParam(static_cast<int>(command.first), static_cast<int>(command.second));
}

}  // namespace

int ScenarioRunner::Run(const std::vector<ScenarioCommand>& commands) {
  // Messages already queued from start-up are handled before the first line. A program that quits
  // during start-up never runs a line.
  if (!pump_.RunPending()) return pump_.QuitCode();
  for (const ScenarioCommand& command : commands)
    if (!Execute(command)) return pump_.QuitCode();
  // Running out of commands closes the program the way `quit` does.
  return Quit();
}

bool ScenarioRunner::Post(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  app_.device.Windows().PostMessage(app_.process.mainWindow, message, wParam, lParam);
  // Posting only queues the message. Running the pending messages here makes each line's effect
  // happen before the next line.
  return pump_.RunPending();
}

bool ScenarioRunner::Simulate(const ScenarioCommand& command, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  platform::SimulatorWindow* simulator = app_.device.Simulator();
  if (simulator == nullptr) {
    std::fprintf(stderr, "mivo: line %d: only a simulated device (--device) has calls, a battery, sensors and sound settings to move\n",
                 command.lineNumber);
    // Returning true lets the rest of the script run on a real device; the line only prints a
    // warning.
    return true;
  }
  app_.device.Windows().PostMessage(simulator->Handle(), message, wParam, lParam);
  return pump_.RunPending();
}

bool ScenarioRunner::SimulateForPowerWatch(const ScenarioCommand& command, uint32_t message, uintptr_t wParam,
                                           intptr_t lParam) {
  // The counter is read before the post so that an update caused by this message is seen even when
  // the thread reacts quickly.
  const uint32_t before = app_.status.batteryUpdates.load();
  if (!Simulate(command, message, wParam, lParam)) return false;
  // On a real device nothing was posted, so there is nothing to wait for.
  if (app_.device.Simulator() == nullptr) return true;
  const auto deadline = std::chrono::steady_clock::now() + kBatteryUpdateWait;
  // Polls once a millisecond until the counter moves or five seconds pass. Running out of time is
  // not an error; the line just goes on.
  while (app_.status.batteryUpdates.load() == before && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return pump_.RunPending();
}

// A tilt sample is taken by the shake thread while it polls (music playing, display on): the line
// waits (real time) until the poll that took it has ended and what it posted has run. A sample that
// is not taken in time stays queued.
bool ScenarioRunner::SimulateTilt(const ScenarioCommand& command) {
  if (!Simulate(command, platform::kSimulateTilt, static_cast<uintptr_t>(command.first),
                static_cast<intptr_t>(command.second)))
    return false;
  platform::SimulatedSensorService* sensors = app_.device.SimulatedSensors();
  if (sensors == nullptr) return true;
  auto waitFor = [](auto done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done();
  };
  // The first wait ends when the simulator's queue of tilts is empty, which means the shake thread
  // has taken the sample. If that takes longer than a second, the line goes on without the second
  // wait.
  if (!waitFor([sensors] { return sensors->PendingTilts() == 0; }, kTiltTakenWait)) return true;
  // The poll count is read only after the sample was taken, so its next change marks the end of
  // that poll. This wait lasts up to two seconds.
  const uint32_t polls = app_.sensors.polls.load();
  waitFor([this, polls] { return app_.sensors.polls.load() != polls; }, kTiltTakenWait * 2);
  // Then whatever that poll posted is handled.
  return pump_.RunPending();
}

int ScenarioRunner::Quit() {
  // If the pump already stops on WM_CLOSE, the loop is skipped. Otherwise program time moves on
  // one millisecond at a time until the quit message arrives.
  if (Post(platform::WM_CLOSE, 0, 0)) {
    // The close handler posts the quit message; anything else still queued runs first.
    while (pump_.RunPending()) pump_.RunFor(1);
  }
  return pump_.QuitCode();
}

bool ScenarioRunner::Execute(const ScenarioCommand& command) {
  using platform::WM_COMMAND;
  switch (command.verb) {
    case ScenarioVerb::Wait:
      // The parser has already limited the time to 0 through UINT32_MAX, so the cast keeps the
      // value.
      return pump_.RunFor(static_cast<uint32_t>(command.first));
    case ScenarioVerb::Press:
      // wParam 1 marks the left button as held, as during a real press or drag; the release
      // carries 0.
      return Post(platform::WM_LBUTTONDOWN, 1, PointOf(command));
    case ScenarioVerb::Move:
      return Post(platform::WM_MOUSEMOVE, 1, PointOf(command));
    case ScenarioVerb::Release:
      return Post(platform::WM_LBUTTONUP, 0, PointOf(command));
    case ScenarioVerb::Tap:
      // A finger rests a little before it lifts; the lists take a quicker touch for no tap at all.
      return Post(platform::WM_LBUTTONDOWN, 1, PointOf(command)) && pump_.RunFor(kTapHoldMs) &&
             Post(platform::WM_LBUTTONUP, 0, PointOf(command));
    case ScenarioVerb::KeyDown:
      return Post(platform::WM_KEYDOWN, static_cast<uintptr_t>(command.first), 0);
    case ScenarioVerb::KeyUp:
      return Post(platform::WM_KEYUP, static_cast<uintptr_t>(command.first), 0);
    case ScenarioVerb::Post:
      return Post(static_cast<uint32_t>(command.first), static_cast<uintptr_t>(command.second),
                  static_cast<intptr_t>(command.third));
    case ScenarioVerb::Command:
      return Post(WM_COMMAND, static_cast<uintptr_t>(command.first), 0);
    case ScenarioVerb::Shot:
      // A screen shot that cannot be saved is reported, but the script goes on.
      if (!SaveScreenShot(app_.presentation, command.file))
        std::fprintf(stderr, "mivo: line %d: shot %s: no screen output to save yet\n", command.lineNumber,
                     command.file.c_str());
      return true;
    case ScenarioVerb::Dump:
      // Flushing each dump right away lets a reader of the output see it at once, even while a
      // later line stalls.
      std::fprintf(out_, "%s\n", StateDumpLine(app_).c_str());
      std::fflush(out_);
      return true;
    case ScenarioVerb::Stall:
      // The thread itself sleeps and the pump does not run, so nothing queued is handled
      // meanwhile.
      std::this_thread::sleep_for(std::chrono::milliseconds(command.first));
      return true;
    case ScenarioVerb::Run:
      // Other programs acting on the player while it waits: what they post is handled afterwards.
      std::fflush(out_);
      // Output is flushed first so that the shell command's output comes after the earlier dumps.
      // A non-zero exit code is reported without stopping the script.
      if (int code = app_.device.SystemShell().RunCommand(command.file); code != 0)
        std::fprintf(stderr, "mivo: line %d: run ended with %d\n", command.lineNumber, code);
      return true;
    case ScenarioVerb::Quit:
      // Quit's exit code is dropped here. Returning false ends Run, which reads the quit code from
      // the pump.
      Quit();
      return false;
    case ScenarioVerb::CallOffer:
      return Simulate(command, platform::kSimulateCallOffer, static_cast<uintptr_t>(command.first),
                      static_cast<intptr_t>(command.second));
    case ScenarioVerb::CallDial:
      return Simulate(command, platform::kSimulateCallDial, static_cast<uintptr_t>(command.first), 0);
    case ScenarioVerb::CallConnect:
      return Simulate(command, platform::kSimulateCallConnect, static_cast<uintptr_t>(command.first), 0);
    case ScenarioVerb::CallDrop:
      return Simulate(command, platform::kSimulateCallDrop, static_cast<uintptr_t>(command.first), 0);
    case ScenarioVerb::Battery:
      return SimulateForPowerWatch(command, platform::kSimulateBattery, static_cast<uintptr_t>(command.first),
                                   static_cast<intptr_t>(command.second));
    case ScenarioVerb::PowerState:
      return SimulateForPowerWatch(command, platform::kSimulatePowerState, static_cast<uintptr_t>(command.first), 0);
    case ScenarioVerb::SensorOrientation:
      return Simulate(command, platform::kSimulateOrientation, static_cast<uintptr_t>(command.first), 0);
    case ScenarioVerb::SensorTilt:
      return SimulateTilt(command);
    case ScenarioVerb::SensorLight:
      return Simulate(command, platform::kSimulateLight, static_cast<uintptr_t>(command.first), 0);
    case ScenarioVerb::SoundType:
      return Simulate(command, platform::kSimulateSoundType, static_cast<uintptr_t>(command.first), 0);
    case ScenarioVerb::SoundVolume:
      return Simulate(command, platform::kSimulateSystemVolume, static_cast<uintptr_t>(command.first), 0);
    case ScenarioVerb::Rotate:
      // The rotation is applied directly rather than through a posted message. Running the pump
      // then handles the setting-change notice it sent.
      TurnSystemDisplay(app_, static_cast<uint8_t>(command.first));
      return pump_.RunPending();
  }
  // This is reached only for a verb value outside the cases above, and such a command does
  // nothing.
  return true;
}

}  // namespace mivo
