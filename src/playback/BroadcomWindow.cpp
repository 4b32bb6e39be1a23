/*
 * Replaces any window of the Bluetooth stack's plug-in class with one of its own, and forwards the
 * stack's command message to the main window as WM_COMMAND. Create binds the procedure to this
 * object, so the object must outlive the window. The destructor sets releasing_ before it destroys
 * the window, so that WM_DESTROY does not end the program.
 */
#include "playback/BroadcomWindow.h"

#include "playback/TransportCommands.h"

namespace mivo {

namespace {

constexpr uint32_t kCloseWaitMs = 100;

std::optional<uint32_t> CommandFor(uintptr_t wParam) {
  switch (wParam) {
    // Both 1 and 2 toggle play/pause; any other value is dropped, and the message still returns 0.
    case 1:
    case 2:
      return kCommandPlayPause;
    case 6:
      return kCommandNext;
    case 7:
      return kCommandPrevious;
    default:
      return std::nullopt;
  }
}

}  // namespace

BroadcomWindow::~BroadcomWindow() {
  if (window_ == 0) return;
  releasing_ = true;
  windows_->DestroyWindow(window_);
}

bool BroadcomWindow::Create(platform::WindowSystem& windows, platform::Clock& clock) {
  if (platform::WindowHandle old = windows.FindWindow(kBroadcomWindowClass, kBroadcomWindowTitle)) {
    windows.PostMessage(old, platform::WM_CLOSE, 0, 0);
    windows.DestroyWindow(old);
    clock.Sleep(kCloseWaitMs);
  }
  windows_ = &windows;
  window_ = windows.CreateWindow(
      std::u16string(kBroadcomWindowClass), std::u16string(kBroadcomWindowTitle), platform::WS_DISABLED,
      [this](platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
        return Procedure(window, message, wParam, lParam);
      });
  return window_ != 0;
}

intptr_t BroadcomWindow::Procedure(platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                                   intptr_t lParam) {
  switch (message) {
    case kBroadcomCommandMessage:
      if (auto id = CommandFor(wParam)) {
        if (platform::WindowHandle main = windows_->FindWindow(u"Mivo", u"Mivo"))
          windows_->PostMessage(main, platform::WM_COMMAND, *id, 0);
      }
      return 0;
    case platform::WM_CLOSE:
      windows_->DestroyWindow(window);
      return 0;
    case platform::WM_DESTROY:
      // Only a close that comes from outside reaches PostQuitMessage; the destructor's own
      // DestroyWindow is held back by releasing_.
      if (window == window_) window_ = 0;
      if (!releasing_) windows_->PostQuitMessage(0);
      return 0;
    default:
      return windows_->DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace mivo
