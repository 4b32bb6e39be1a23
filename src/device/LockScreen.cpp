/*
 * Posts a message carrying the main window to the lock screen's window, which is found by class
 * and title; without that window it does nothing.
 */
#include "device/LockScreen.h"

namespace mivo {

void TellLockScreen(platform::WindowSystem& windows, platform::WindowHandle mainWindow, uint32_t message) {
  if (platform::WindowHandle lockScreen = windows.FindWindow(u"Tarnlock", u"Tarnlock"))
    windows.PostMessage(lockScreen, message, mainWindow, 0);
}

}  // namespace mivo
