#include "platform/SimulatorWindow.h"

#include <string>

namespace mivo::platform {

SimulatorWindow::SimulatorWindow(WindowSystem& windows, SimulatedTelephony& phone, SimulatedPowerSupply& power)
    : windows_(windows), phone_(phone), power_(power) {
  window_ = windows_.CreateWindow(std::u16string(kSimulatorWindowName), std::u16string(kSimulatorWindowName), 0,
                                  [this](WindowHandle, uint32_t message, uintptr_t wParam, intptr_t lParam) {
                                    return OnMessage(message, wParam, lParam);
                                  });
}

SimulatorWindow::~SimulatorWindow() {
  if (window_ != 0) windows_.DestroyWindow(window_);
}

intptr_t SimulatorWindow::OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  const auto call = static_cast<CallHandle>(wParam);
  // Call 0 is "no call" to the program: it cannot be simulated.
  const bool validCall = call != 0 && call == wParam;
  switch (message) {
    case kSimulateCallOffer:
      if (validCall) phone_.Offer(call, lParam != 0);
      return 0;
    case kSimulateCallDial:
      if (validCall) phone_.Dial(call);
      return 0;
    case kSimulateCallConnect:
      if (validCall) phone_.Connect(call);
      return 0;
    case kSimulateCallDrop:
      if (validCall) phone_.Drop(call);
      return 0;
    case kSimulateBattery:
      power_.Set(PowerStatus{static_cast<uint8_t>(wParam), static_cast<uint8_t>(lParam)});
      return 0;
    default:
      return 0;
  }
}

}  // namespace mivo::platform
