/*
 * Replaces the window procedures of the Bluetooth stack's windows so that headset commands become
 * WM_COMMAND posts to the main window. Each Replaced slot records one replaced window and the
 * procedure to restore. Hook installs a procedure that forwards unhandled messages through a
 * shared cell, which is filled only after the replacement returns the old procedure. Restore gives
 * the procedures back, the maker's window first, then the stock player's and the AVRCP window, and
 * finally closes the stock player.
 */
#include "playback/RemoteWindows.h"

#include <memory>

#include "platform/DebugLog.h"
#include "playback/TransportCommands.h"

namespace mivo {

namespace {

using platform::WindowHandle;
using platform::WindowProcedure;

// AVRCP pass-through operations as the plug-in window gets them, released.
constexpr uintptr_t kAvrcpPlay = 0xC4;
constexpr uintptr_t kAvrcpPause = 0xC6;
constexpr uintptr_t kAvrcpForward = 0xCB;
constexpr uintptr_t kAvrcpBackward = 0xCC;

// The stock player's window messages that mean it is coming up.
constexpr uint32_t kStockPlayerShowing1 = 0xC005;
constexpr uint32_t kStockPlayerShowing2 = 0xC006;

// The maker's window gets its commands at HTCRemoteOffset - 2 .. + 2; they become 400 .. 404.
constexpr int64_t kMakerCommandReach = 2;
constexpr uint32_t kMakerCommandBase = kCommandRemotePlayPause;

void PostToMain(const RemoteWindowSetup& setup, uint32_t id) {
  // Posting rather than sending lets the main window act on its own thread, outside the hooked
  // window's procedure.
  setup.windows.PostMessage(setup.mainWindow, platform::WM_COMMAND, id, 0);
}

// Play and pause both toggle: a headset does not know whether the player plays.
WindowProcedure AvrcpProcedure(const RemoteWindowSetup& setup, WindowProcedure previous) {
  return [setup, previous](WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) -> intptr_t {
    DebugLine(u"SCWMP:%d %d %d", message, wParam, lParam);
    // Every pass-through message is consumed, including operations not listed below.
    if (message != kAvrcpPassThroughMessage) return previous(window, message, wParam, lParam);
    switch (wParam) {
      case kAvrcpPlay:
      case kAvrcpPause:
        PostToMain(setup, kCommandPlayPause);
        break;
      case kAvrcpForward:
        PostToMain(setup, kCommandNext);
        break;
      case kAvrcpBackward:
        PostToMain(setup, kCommandPrevious);
        break;
      default:
        break;
    }
    return 0;
  };
}

WindowProcedure MakerProcedure(const RemoteWindowSetup& setup, WindowProcedure previous) {
  return [setup, previous](WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) -> intptr_t {
    DebugLine(u"HTC msg %0X %0X %0X", message, wParam, lParam);
    // Example: a message equal to HTCRemoteOffset + 1 gives offset 1 and posts kMakerCommandBase +
    // 1; offset 3 is passed on.
    const int64_t offset = static_cast<int64_t>(message) - setup.settings.HTCRemoteOffset;
    if (offset < -kMakerCommandReach || offset > kMakerCommandReach) return previous(window, message, wParam, lParam);
    PostToMain(setup, static_cast<uint32_t>(kMakerCommandBase + offset));
    return 0;
  };
}

WindowProcedure StockPlayerProcedure(const RemoteWindowSetup& setup, WindowProcedure previous) {
  return [setup, previous](WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) -> intptr_t {
    DebugLine(u"WMP msg %0X %0X %0X", message, wParam, lParam);
    // These messages are swallowed, so the stock player neither paints nor comes up.
    if (message != platform::WM_ERASEBKGND && message != kStockPlayerShowing1 && message != kStockPlayerShowing2)
      return previous(window, message, wParam, lParam);
    setup.host.RemoteWakeCheck();
    setup.host.HideStockPlayer();
    return 0;
  };
}

}  // namespace

// An empty slot does nothing; a window that no longer exists keeps no procedure, yet the slot is
// cleared either way.
void RemoteWindows::Replaced::GiveBack() {
  if (window == 0) return;
  long error = 0;
  if (windows->IsWindow(window)) windows->SetWindowProcedure(window, std::move(previous), error);
  window = 0;
  previous = nullptr;
}

RemoteWindows::~RemoteWindows() { Restore(); }

void RemoteWindows::Hook(Replaced& slot, const RemoteWindowSetup& setup, WindowHandle window, ProcedureMaker make,
                         const char16_t* okLine, const char16_t* failLine) {
  platform::WindowSystem& windows = setup.windows;
  // Ours already: replacing it again would make our own procedure the one passed on to.
  if (slot.window != 0 && slot.window == window && windows.IsWindow(window)) {
    DebugLine(okLine);
    return;
  }
  slot.window = 0;  // a window hooked before and gone since has nothing to give back
  // The procedure passes on to the one it replaces, which is only known once it is replaced.
  auto passOn = std::make_shared<WindowProcedure>();
  WindowProcedure forward = [passOn](WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t {
    // Until the cell is filled, messages arriving during the replacement get 0.
    return *passOn ? (*passOn)(w, m, wp, lp) : 0;
  };
  long error = 0;
  WindowProcedure previous = windows.SetWindowProcedure(window, make(setup, forward), error);
  // An empty return means the replacement failed; the slot stays cleared and error carries the
  // reason.
  if (!previous) {
    DebugLine(failLine, error);
    return;
  }
  *passOn = previous;
  slot.windows = &windows;
  slot.window = window;
  slot.previous = std::move(previous);
  DebugLine(okLine);
}

void RemoteWindows::HookAvrcpWindow(const RemoteWindowSetup& setup) {
  WindowHandle window = setup.windows.FindWindow(kAvrcpWindowClass, kAvrcpWindowTitle);
  Hook(avrcp_, setup, window, AvrcpProcedure, u"SC OK", u"SC fail:%d");
}

void RemoteWindows::HookAll(const RemoteWindowSetup& setup) {
  platform::WindowSystem& windows = setup.windows;
  HookAvrcpWindow(setup);
  Hook(stockPlayer_, setup, windows.FindWindow(kStockPlayerClass, kStockPlayerTitle), StockPlayerProcedure,
       u"SC WMP OK", u"SC WMP fail:%d");
  if (setup.settings.HPconnectRunWMP)
    Hook(maker_, setup, windows.FindWindow(kMakerPluginClass, u""), MakerProcedure, u"SC HTC OK", u"SC HTC fail:%d");
  // A search by class only, with no title, so the stock player's window is minimised whatever its
  // title is.
  if (WindowHandle stock = windows.FindWindow(kStockPlayerClass, std::nullopt))
    windows.ShowWindow(stock, platform::ShowCommand::Minimize);
}

void RemoteWindows::Restore() {
  // The handle is read before GiveBack clears the slot; the window system pointer is set only once
  // the stock player's window was hooked, and the nonzero test guards its use.
  platform::WindowSystem* windows = stockPlayer_.windows;
  const WindowHandle stock = stockPlayer_.window;
  maker_.GiveBack();
  stockPlayer_.GiveBack();
  avrcp_.GiveBack();
  if (stock != 0 && windows->IsWindow(stock)) windows->PostMessage(stock, platform::WM_CLOSE, 0, 0);
}

}  // namespace mivo
