#include "app/Application.h"

#include <atomic>

#include "app/AppState.h"
#include "platform/DebugLog.h"
#include "app/MainWindowProcedure.h"
#include "app/MessageLoop.h"
#include "app/Registration.h"
#include "app/Subsystems.h"
#include "app/ScenarioRunner.h"
#include "app/SingleInstance.h"
#include "platform/CloseWatchdog.h"
#include "platform/TerminationSignals.h"
#include "platform/Text.h"

namespace mivo {

namespace {

// The plug-in is registered when its library was found, and unregistered in any case.
int RunRegistration(platform::Device& device, const ApplicationOptions& options) {
  platform::Registry& registry = device.Reg();
  long result;
  if (options.registration == RegistrationSwitch::Register) {
    result = RegisterServer(registry, options.serverPath);
    if (result == 0 && !options.pluginLibrary.empty()) result = RegisterMprisPlugin(registry, options.pluginLibrary);
  } else {
    result = UnregisterServer(registry);
    if (result == 0) result = UnregisterMprisPlugin(registry);
  }
  return static_cast<int>(result);
}

// Platform complaints (a bad hive line, an unshowable file name) go to the log while debugging;
// notices (also on standard error) always.
class DiagnosticsToLog {
 public:
  explicit DiagnosticsToLog(platform::Diagnostics& diagnostics) : diagnostics_(diagnostics) {
    diagnostics_.SetSink([](std::string_view line) { DebugLine(u"%s", platform::text::FromUtf8(line)); });
    diagnostics_.SetNoticeSink([](std::string_view line) { LogLine(u"%s", platform::text::FromUtf8(line)); });
  }
  ~DiagnosticsToLog() {
    diagnostics_.SetSink(nullptr);
    diagnostics_.SetNoticeSink(nullptr);
  }
  DiagnosticsToLog(const DiagnosticsToLog&) = delete;
  DiagnosticsToLog& operator=(const DiagnosticsToLog&) = delete;

 private:
  platform::Diagnostics& diagnostics_;
};

}  // namespace

int RunApplication(platform::Device& device, const ApplicationOptions& options) {
  if (options.registration != RegistrationSwitch::None) return RunRegistration(device, options);
  platform::WindowSystem& windows = device.Windows();
  if (BringRunningInstanceForward(windows)) {
    std::fputs("mivo: handed over to the mivo already running on this device\n", stderr);
    return options.scenario ? kExitStartFailed : 0;  // a scenario cannot run in the other process
  }

  // Watched before any worker thread starts, so that every thread inherits the blocked signals and
  // a signal always becomes an orderly close; one that comes during start-up waits for the window.
  // Should the main loop not get to it, the watchdog saves the settings as they are in memory.
  std::atomic<platform::WindowHandle> closeTarget{0};
  std::atomic<bool> closeRequested{false};
  platform::CloseWatchdog watchdog(kCloseAfterSignalLimit, [&device] {
    return device.Reg().WriteNow(platform::RegistryRoot::CurrentUser, std::chrono::seconds(1)) ==
           platform::ERROR_SUCCESS;
  });
  platform::TerminationSignals signals([&windows, &closeTarget, &closeRequested, &watchdog](int signal) {
    closeRequested.store(true);
    if (platform::WindowHandle window = closeTarget.load()) windows.PostMessage(window, platform::WM_CLOSE, 0, 0);
    watchdog.Arm(signal);
  });
  // Its receiving thread, like every other, inherits the blocked signals.
  device.OpenSimulator();

  AppState app(device);
  Subsystems subsystems(app);
  app.process.commandLineMusicFolder = options.musicFolder;
  app.playback.playerKind = options.playerKind;
  DiagnosticsToLog diagnostics(device.Diag());
  MessagePump pump(windows, device.Time(), device.ManualTime(), &device.Reg());
  // Start-up is the first turn: what it writes to the settings hive is written once, at its end.
  platform::WindowHandle main = pump.AsOneTurn([&] {
    return windows.CreateWindow(
        u"Mivo", u"Mivo", platform::WS_DISABLED,
        [&app, &subsystems](platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
          return MainWindowProcedure(app, subsystems, window, message, wParam, lParam);
        },
        MainWindowOutsideMessages());
  });
  if (!main) return kExitWindowFailed;
  pump.SetMainWindow(main);
  closeTarget.store(main);
  if (closeRequested.load()) windows.PostMessage(main, platform::WM_CLOSE, 0, 0);
  int code = options.scenario ? ScenarioRunner(app, pump, options.scenarioOutput).Run(*options.scenario) : pump.Run();
  closeTarget.store(0);
  pump.AsOneTurn([&] { return windows.DestroyWindow(main); });
  // The window's close posts the quit message with 0 whatever happened; a start-up that failed is
  // no success to whoever started the program.
  return app.process.started ? code : kExitStartFailed;
}

}  // namespace mivo
