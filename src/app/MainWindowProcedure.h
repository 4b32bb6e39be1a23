// The main window's procedure: the program's only dispatcher. Everything after start-up arrives
// here as a message on the main thread.
#pragma once

#include <cstdint>

#include "platform/Message.h"
#include "platform/OutsideMessages.h"

namespace mivo {

struct AppState;
class ShellHost;

// What other programs may post to the main window: close, the system's setting notice, commands
// (remote controls), the status notices 0x800A to 0x804F (among them the orientation notice), and
// WM_NULL, which does nothing and tells a caller that the window answers.
platform::OutsideMessages MainWindowOutsideMessages();

intptr_t MainWindowProcedure(AppState& app, ShellHost& host, platform::WindowHandle window, uint32_t message,
                             uintptr_t wParam, intptr_t lParam);

}  // namespace mivo
