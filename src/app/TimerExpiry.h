// What each of the main window's timers does when it expires. Timers that are not periodic kill
// themselves first, so that one expiry acts once.
#pragma once

#include <cstdint>

namespace mivo {

struct AppState;
class ShellHost;

void OnTimer(AppState& app, ShellHost& host, uint32_t id);

}  // namespace mivo
