// The world around a simulated device, as a window that scenarios and other programs (`mivo
// --post "Mivo Simulator" "Mivo Simulator" MSG WPARAM LPARAM`) post to: calls on its phone, the
// state of its battery, its power transitions, its accelerometer and light sensor, and its sound
// settings.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/PowerSupply.h"
#include "platform/SensorService.h"
#include "platform/SimulatedTelephony.h"
#include "platform/SystemVolume.h"
#include "platform/WindowSystem.h"

namespace mivo::platform {

inline constexpr std::u16string_view kSimulatorWindowName = u"Mivo Simulator";

// wParam is the call's number (1 or more).
inline constexpr uint32_t kSimulateCallOffer = WM_USER + 0x100;  // lParam: 1 voice, 0 data
inline constexpr uint32_t kSimulateCallDial = WM_USER + 0x101;
inline constexpr uint32_t kSimulateCallConnect = WM_USER + 0x102;
inline constexpr uint32_t kSimulateCallDrop = WM_USER + 0x103;
// wParam: the battery's percent; lParam: the line status (0, 1 or 2).
inline constexpr uint32_t kSimulateBattery = WM_USER + 0x110;
// wParam: the power-state flags of a system power transition.
inline constexpr uint32_t kSimulatePowerState = WM_USER + 0x111;
// wParam: the accelerometer service's new orientation value.
inline constexpr uint32_t kSimulateOrientation = WM_USER + 0x120;
// wParam: angle A, lParam: angle B of the next tilt sample (degrees 0..359).
inline constexpr uint32_t kSimulateTilt = WM_USER + 0x121;
// wParam: the light sensor's luminance from now on (0..255).
inline constexpr uint32_t kSimulateLight = WM_USER + 0x122;
// wParam: the sound type (0 ring, 1 vibrate, 2 silent); the packed wave-output volume.
inline constexpr uint32_t kSimulateSoundType = WM_USER + 0x130;
inline constexpr uint32_t kSimulateSystemVolume = WM_USER + 0x131;

class SimulatorWindow {
 public:
  SimulatorWindow(WindowSystem& windows, SimulatedTelephony& phone, SimulatedPowerSupply& power,
                  SimulatedSensorService& sensors, SystemVolume& volume);
  ~SimulatorWindow();
  SimulatorWindow(const SimulatorWindow&) = delete;
  SimulatorWindow& operator=(const SimulatorWindow&) = delete;

  WindowHandle Handle() const { return window_; }

 private:
  intptr_t OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);

  WindowSystem& windows_;
  SimulatedTelephony& phone_;
  SimulatedPowerSupply& power_;
  SimulatedSensorService& sensors_;
  SystemVolume& volume_;
  WindowHandle window_ = 0;
};

}  // namespace mivo::platform
