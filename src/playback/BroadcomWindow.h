// The other Bluetooth stack reaches the stock player through a window of its plug-in's class
// ("BROADCOM_BT_WMP_PLUGIN", titled "Media Player"). The program puts a window of its own in its
// place: a disabled, empty window whose procedure turns the stack's message 0x5F4 into commands to
// the window of class and title "Mivo" (wParam 1 or 2: play/pause, 6: next, 7: previous). Closing it
// ends the program, as the stack expects of the player it closes.
#pragma once

#include "platform/Clock.h"
#include "platform/WindowSystem.h"

namespace mivo {

inline constexpr std::u16string_view kBroadcomWindowClass = u"BROADCOM_BT_WMP_PLUGIN";
inline constexpr std::u16string_view kBroadcomWindowTitle = u"Media Player";
inline constexpr uint32_t kBroadcomCommandMessage = 0x5F4;

class BroadcomWindow {
 public:
  BroadcomWindow() = default;
  // Destroys the window, without ending the program.
  ~BroadcomWindow();
  BroadcomWindow(const BroadcomWindow&) = delete;
  BroadcomWindow& operator=(const BroadcomWindow&) = delete;

  // A window of that class and title that is already there is closed first (and 100 ms given to
  // it). False when the window cannot be created.
  bool Create(platform::WindowSystem& windows, platform::Clock& clock);
  platform::WindowHandle Handle() const { return window_; }

 private:
  intptr_t Procedure(platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

  platform::WindowSystem* windows_ = nullptr;
  platform::WindowHandle window_ = 0;
  bool releasing_ = false;
};

}  // namespace mivo
