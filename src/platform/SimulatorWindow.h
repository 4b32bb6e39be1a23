// The world around a simulated device, as a window that scenarios and other programs (`mivo
// --post "Mivo Simulator" "Mivo Simulator" MSG WPARAM LPARAM`) post to: calls on its phone and the
// state of its battery.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/PowerSupply.h"
#include "platform/SimulatedTelephony.h"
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

class SimulatorWindow {
 public:
  SimulatorWindow(WindowSystem& windows, SimulatedTelephony& phone, SimulatedPowerSupply& power);
  ~SimulatorWindow();
  SimulatorWindow(const SimulatorWindow&) = delete;
  SimulatorWindow& operator=(const SimulatorWindow&) = delete;

  WindowHandle Handle() const { return window_; }

 private:
  intptr_t OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);

  WindowSystem& windows_;
  SimulatedTelephony& phone_;
  SimulatedPowerSupply& power_;
  WindowHandle window_ = 0;
};

}  // namespace mivo::platform
