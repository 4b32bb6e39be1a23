#include "app/Application.h"

#include "app/AppState.h"
#include "app/DebugLog.h"
#include "app/MainWindowProcedure.h"
#include "app/MessageLoop.h"
#include "app/Registration.h"
#include "app/ScenarioRunner.h"
#include "app/SingleInstance.h"
#include "platform/TerminationSignals.h"
#include "platform/Text.h"

namespace mivo {

namespace {

int RunRegistration(platform::Device& device, const ApplicationOptions& options) {
  long result = options.registration == RegistrationSwitch::Register
                    ? RegisterServer(device.Reg(), options.serverPath)
                    : UnregisterServer(device.Reg());
  return static_cast<int>(result);
}

// Platform complaints (a bad hive line, an unshowable file name) go to the log while debugging.
class DiagnosticsToLog {
 public:
  DiagnosticsToLog(platform::Diagnostics& diagnostics, const AppState& app) : diagnostics_(diagnostics) {
    diagnostics_.SetSink([&app](std::string_view line) {
      if (app.settings.DebugOn) LogLine(u"%s", platform::text::FromUtf8(line));
    });
  }
  ~DiagnosticsToLog() { diagnostics_.SetSink(nullptr); }
  DiagnosticsToLog(const DiagnosticsToLog&) = delete;
  DiagnosticsToLog& operator=(const DiagnosticsToLog&) = delete;

 private:
  platform::Diagnostics& diagnostics_;
};

}  // namespace

int RunApplication(platform::Device& device, SubsystemHooks& hooks, const ApplicationOptions& options) {
  if (options.registration != RegistrationSwitch::None) return RunRegistration(device, options);
  platform::WindowSystem& windows = device.Windows();
  if (BringRunningInstanceForward(windows)) return 0;

  AppState app(device, hooks);
  app.process.commandLineMusicFolder = options.musicFolder;
  DiagnosticsToLog diagnostics(device.Diag(), app);
  MessagePump pump(windows, device.Time(), device.ManualTime());
  platform::WindowHandle main = windows.CreateWindow(
      u"Mivo", u"Mivo", platform::WS_DISABLED,
      [&app](platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
        return MainWindowProcedure(app, window, message, wParam, lParam);
      });
  if (!main) return kExitWindowFailed;
  pump.SetMainWindow(main);
  int code = 0;
  {
    platform::TerminationSignals signals([&windows, main](int) { windows.PostMessage(main, platform::WM_CLOSE, 0, 0); });
    code = options.scenario ? ScenarioRunner(app, pump, options.scenarioOutput).Run(*options.scenario) : pump.Run();
  }
  windows.DestroyWindow(main);
  return code;
}

}  // namespace mivo
