// The main window gaining and losing the focus. In the background the program stops its periodic
// timers and its screen output, so it costs nothing while another program is in front; back in
// front it brings both back 80 ms later (timer 1032) with a full redraw.
#pragma once

#include <cstdint>

namespace mivo {

struct AppState;
class ShellHost;

inline constexpr uint32_t kRedrawAfterFocusMs = 80;
inline constexpr uint32_t kKeyGuardMs = 1000;

// WM_SETFOCUS. A first parameter of 1 raises the key guard for a second.
void OnSetFocus(AppState& app, ShellHost& host, uintptr_t wParam);
// WM_KILLFOCUS.
void OnKillFocus(AppState& app);

}  // namespace mivo
