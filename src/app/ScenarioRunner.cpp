#include "app/ScenarioRunner.h"

#include "app/AppState.h"
#include "app/StateDump.h"

namespace mivo {

namespace {
constexpr uint32_t kTapHoldMs = 150;

intptr_t PointOf(const ScenarioCommand& command) {
  return platform::MakePointParam(static_cast<int>(command.first), static_cast<int>(command.second));
}
}  // namespace

int ScenarioRunner::Run(const std::vector<ScenarioCommand>& commands) {
  if (!pump_.RunPending()) return pump_.QuitCode();
  for (const ScenarioCommand& command : commands)
    if (!Execute(command)) return pump_.QuitCode();
  return Quit();
}

bool ScenarioRunner::Post(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  app_.device.Windows().PostMessage(app_.process.mainWindow, message, wParam, lParam);
  return pump_.RunPending();
}

int ScenarioRunner::Quit() {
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
      return pump_.RunFor(static_cast<uint32_t>(command.first));
    case ScenarioVerb::Press:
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
      if (!SaveScreenShot(app_.presentation, command.file))
        std::fprintf(stderr, "mivo: line %d: shot %s: no screen output to save yet\n", command.lineNumber,
                     command.file.c_str());
      return true;
    case ScenarioVerb::Dump:
      std::fprintf(out_, "%s\n", StateDumpLine(app_).c_str());
      std::fflush(out_);
      return true;
    case ScenarioVerb::Run:
      // Other programs acting on the player while it waits: what they post is handled afterwards.
      std::fflush(out_);
      if (int code = app_.device.SystemShell().RunCommand(command.file); code != 0)
        std::fprintf(stderr, "mivo: line %d: run ended with %d\n", command.lineNumber, code);
      return true;
    case ScenarioVerb::Quit:
      Quit();
      return false;
  }
  return true;
}

}  // namespace mivo
