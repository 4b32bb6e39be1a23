// WM_COMMAND: the transport commands of the remote controls and the shake thread, and the play-state
// notices of the player's event bridge. The identifier is the low word of the first parameter.
#pragma once

#include <cstdint>

#include "playback/TransportCommands.h"

namespace mivo {

struct AppState;
class ShellHost;

void OnCommand(AppState& app, ShellHost& host, uintptr_t wParam, intptr_t lParam);

}  // namespace mivo
