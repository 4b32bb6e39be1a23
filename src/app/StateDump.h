// One line of key=value pairs that tells a scenario what the program is doing. `current` (a path
// that may hold spaces) always comes last.
#pragma once

#include <string>

namespace mivo {

struct AppState;

std::string StateDumpLine(const AppState& app);

}  // namespace mivo
