// What each of the main window's timers does when it expires. Timers that are not periodic kill
// themselves first, so that one expiry acts once.
#pragma once

#include <cstdint>

namespace mivo {

struct AppState;

void OnTimer(AppState& app, uint32_t id);

}  // namespace mivo
