/*
 * Minimises the player and keeps the stock player out of the way. A minimise suspends screen
 * output and records its tick. `HideStockPlayer` does nothing for 2 seconds after that, and brings
 * a window to the front only while no minimise has been recorded.
 */
#include "app/PlayerWindow.h"

#include "app/AppState.h"

namespace mivo {

namespace {
// A minimise the user asked for must not be undone by a stock-player check that follows it.
constexpr uint32_t kMinimizeRespectMs = 2000;
}  // namespace

void MinimizePlayer(AppState& app) {
  if (app.presentation.screenOutput) app.presentation.screenOutput->SuspendOutput();
  app.device.Windows().ShowWindow(app.process.mainWindow, platform::ShowCommand::Minimize);
  app.process.minimizeTick = app.device.Time().TickCount();
}

void HideStockPlayer(AppState& app) {
  platform::WindowSystem& windows = app.device.Windows();
  // Unsigned subtraction keeps the check correct across a tick-count wrap.
  if (app.device.Time().TickCount() - app.process.minimizeTick < kMinimizeRespectMs) return;
  platform::WindowHandle stock = windows.FindWindow(std::nullopt, u"Media Player");
  if (!stock) stock = windows.FindWindow(std::nullopt, u"Windows Media");
  if (!stock) return;
  if (windows.IsWindowVisible(stock)) windows.ShowWindow(stock, platform::ShowCommand::Minimize);
  // Once any minimise is recorded, this never brings a window to the front again.
  if (app.process.minimizeTick != 0) return;
  platform::WindowHandle main = app.process.mainWindow;
  if (windows.GetForegroundWindow() == main) return;
  platform::WindowHandle lockScreen = windows.FindWindow(u"Lumo", u"Lumo");
  // A window with this class and title is preferred over the main window.
  windows.SetForegroundWindow(lockScreen ? lockScreen : main);
}

}  // namespace mivo
