// The windows of the Bluetooth stacks whose procedures the program replaces to catch the headset's
// commands: the AVRCP plug-in's window, the stock player's window and the maker's plug-in window.
// Each replaced procedure posts the command to the main window and passes the rest on to the
// procedure it replaced; at shutdown each window gets its own procedure back.
#pragma once

#include "common/Settings.h"
#include "platform/WindowSystem.h"
#include "playback/RemoteControlHost.h"

namespace mivo {

inline constexpr std::u16string_view kAvrcpWindowClass = u"MPPlugin_AVRCP_CW_ClassName";
inline constexpr std::u16string_view kAvrcpWindowTitle = u"MPPlugin_AVRCP_CW_WindowName";
inline constexpr std::u16string_view kStockPlayerClass = u"WMP for Mobile Devices";
inline constexpr std::u16string_view kStockPlayerTitle = u"Windows Media";
inline constexpr std::u16string_view kMakerPluginClass = u"HTC WMP Control Plug-in";

// The AVRCP window's message: wParam is the AVRCP pass-through operation, released (0x80 set).
inline constexpr uint32_t kAvrcpPassThroughMessage = 0x8001;

// What the replaced procedures work with; everything outlives the replacement.
struct RemoteWindowSetup {
  platform::WindowSystem& windows;
  platform::WindowHandle mainWindow;
  const Settings& settings;
  RemoteControlHost& host;
};

class RemoteWindows {
 public:
  RemoteWindows() = default;
  // Whatever is still replaced gets its procedure back.
  ~RemoteWindows();
  RemoteWindows(const RemoteWindows&) = delete;
  RemoteWindows& operator=(const RemoteWindows&) = delete;

  // The AVRCP plug-in's window ("SC OK" / "SC fail:%d").
  void HookAvrcpWindow(const RemoteWindowSetup& setup);
  // The whole sequence: the AVRCP window, the stock player's window ("SC WMP ..."), with
  // HPconnectRunWMP the maker's plug-in window ("SC HTC ..."); then the stock player is minimised.
  void HookAll(const RemoteWindowSetup& setup);
  // Each window gets its procedure back; the stock player's window is closed.
  void Restore();

  bool AvrcpHooked() const { return avrcp_.window != 0; }
  bool StockPlayerHooked() const { return stockPlayer_.window != 0; }
  bool MakerWindowHooked() const { return maker_.window != 0; }

 private:
  struct Replaced {
    platform::WindowSystem* windows = nullptr;
    platform::WindowHandle window = 0;
    platform::WindowProcedure previous;

    void GiveBack();
  };
  using ProcedureMaker = platform::WindowProcedure (*)(const RemoteWindowSetup&, platform::WindowProcedure);

  static void Hook(Replaced& slot, const RemoteWindowSetup& setup, platform::WindowHandle window, ProcedureMaker make,
                   const char16_t* okLine, const char16_t* failLine);

  Replaced avrcp_;
  Replaced stockPlayer_;
  Replaced maker_;
};

}  // namespace mivo
