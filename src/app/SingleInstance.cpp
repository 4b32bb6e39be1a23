#include "app/SingleInstance.h"

namespace mivo {

bool BringRunningInstanceForward(platform::WindowSystem& windows) {
  platform::WindowHandle running = windows.FindWindow(u"Mivo", u"Mivo");
  if (!running) return false;
  // The lowest bit asks for the window's owned windows too.
  windows.SetForegroundWindow(running | 1);
  return true;
}

}  // namespace mivo
