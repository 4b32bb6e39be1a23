// The main window's procedure: the program's only dispatcher. Everything after start-up arrives
// here as a message on the main thread.
#pragma once

#include <cstdint>

#include "platform/Message.h"

namespace mivo {

struct AppState;
class ShellHost;

intptr_t MainWindowProcedure(AppState& app, ShellHost& host, platform::WindowHandle window, uint32_t message,
                             uintptr_t wParam, intptr_t lParam);

}  // namespace mivo
