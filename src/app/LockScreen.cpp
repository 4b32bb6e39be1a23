/*
 * Posts `message` to a window found by its class and title, with the main window's handle as the
 * first parameter.
 */
#include "app/LockScreen.h"

#include "app/AppState.h"

namespace mivo {

void TellLockScreen(AppState& app, uint32_t message) {
  platform::WindowSystem& windows = app.device.Windows();
  if (platform::WindowHandle lockScreen = windows.FindWindow(u"Tarnlock", u"Tarnlock"))
    windows.PostMessage(lockScreen, message, app.process.mainWindow, 0);
}

}  // namespace mivo
