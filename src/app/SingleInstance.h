// One player at a time: a second start finds the running player's window, brings it to the front
// and ends.
#pragma once

#include "platform/WindowSystem.h"

namespace mivo {

// True when a window of class and title "Mivo" exists; it was then asked to come to the front
// with its owned windows.
bool BringRunningInstanceForward(platform::WindowSystem& windows);

}  // namespace mivo
