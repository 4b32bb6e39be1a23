#include "app/MainWindowProcedure.h"

#include "app/AppState.h"
#include "app/PlayerWindow.h"
#include "app/Shutdown.h"
#include "app/StartUp.h"
#include "app/Timers.h"

namespace mivo {

namespace {

using platform::WindowHandle;

// Timers that are not periodic kill themselves first, so that one expiry acts once.
void OnTimer(AppState& app, WindowHandle window, uint32_t id) {
  platform::WindowSystem& windows = app.device.Windows();
  switch (id) {
    case kTimerClose:
      windows.KillTimer(window, id);
      windows.PostMessage(window, platform::WM_CLOSE, 0, 0);
      break;
    case kTimerShowAgain:
      windows.KillTimer(window, id);
      ShowFirstScreen(app);
      break;
    case kTimerHideStockPlayer:
      windows.KillTimer(window, id);
      HideStockPlayer(app);
      break;
    case kTimerRedraw:
    case kTimerClock:
    case kTimerPosition:
    case kTimerIdleReset:
      break;
    default:
      windows.KillTimer(window, id);
      break;
  }
}

}  // namespace

intptr_t MainWindowProcedure(AppState& app, WindowHandle window, uint32_t message, uintptr_t wParam,
                             intptr_t lParam) {
  platform::WindowSystem& windows = app.device.Windows();
  switch (message) {
    case platform::WM_CREATE:
      return OnCreate(app, window);
    case platform::WM_CLOSE:
    case platform::WM_DESTROY:
      CloseApplication(app);
      windows.PostQuitMessage(0);
      return 0;
    case platform::WM_PAINT:
      return 0;
    case platform::WM_ERASEBKGND:
      return 1;
    case platform::WM_TIMER:
      OnTimer(app, window, static_cast<uint32_t>(wParam));
      return 0;
    default:
      return windows.DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace mivo
