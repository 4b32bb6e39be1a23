/*
 * Turns messages posted to a window named "Mivo Simulator" into changes on the simulated phone,
 * power supply, sensors and sound settings. Each message is handled at once and answered with 0,
 * whether it is known or not.
 */
#include "platform/SimulatorWindow.h"

#include <string>

namespace mivo::platform {

SimulatorWindow::SimulatorWindow(WindowSystem& windows, SimulatedTelephony& phone, SimulatedPowerSupply& power,
                                 SimulatedSensorService& sensors, SystemVolume& volume)
    : windows_(windows), phone_(phone), power_(power), sensors_(sensors), volume_(volume) {
  // The name serves as both class and title, so a poster can find the window by either.
  window_ = windows_.CreateWindow(std::u16string(kSimulatorWindowName), std::u16string(kSimulatorWindowName), 0,
                                  [this](WindowHandle, uint32_t message, uintptr_t wParam, intptr_t lParam) {
                                    return OnMessage(message, wParam, lParam);
                                  });
}

SimulatorWindow::~SimulatorWindow() {
  // A handle of 0 is never destroyed.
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
      // Both are cut to their low byte: a wParam of 300 gives 44 percent.
      power_.Set(PowerStatus{static_cast<uint8_t>(wParam), static_cast<uint8_t>(lParam)});
      return 0;
    case kSimulatePowerState:
      power_.AddTransition(static_cast<uint32_t>(wParam));
      return 0;
    case kSimulateOrientation:
      sensors_.SetOrientation(static_cast<uint32_t>(wParam));
      return 0;
    case kSimulateTilt:
      // Reduced modulo 360: a wParam of 370 gives angle A 10.
      sensors_.QueueTilt(TiltAngles{static_cast<int32_t>(wParam % 360), static_cast<int32_t>(lParam % 360)});
      return 0;
    case kSimulateLight:
      // Only the low byte counts: 300 gives 44.
      sensors_.SetLight(static_cast<uint8_t>(wParam));
      return 0;
    case kSimulateSoundType:
      volume_.SetSoundType(static_cast<uint32_t>(wParam));
      return 0;
    case kSimulateSystemVolume:
      volume_.SetWaveVolume(static_cast<uint32_t>(wParam));
      return 0;
    default:
      return 0;
  }
}

}  // namespace mivo::platform
