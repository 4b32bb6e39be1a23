#include "app/StartUp.h"

#include "app/AppState.h"
#include "app/DebugLog.h"
#include "app/LockScreen.h"
#include "app/Product.h"
#include "app/Timers.h"
#include "library/AlbumArtWiring.h"

namespace mivo {

namespace {

using platform::ThreadPriority;

// The maker's accelerometer service publishes its orientation in this value.
bool DetectSensorService(platform::Registry& registry) {
  platform::RegistryKey key = registry.OpenKey(platform::RegistryRoot::LocalMachine, u"Software\\HTC\\HTCSensor\\GSensor");
  uint32_t size = 0;
  return key && key.QueryValue(u"EventChanged", nullptr, nullptr, &size) == platform::ERROR_SUCCESS;
}

void ReportStartupFailure(AppState& app, const std::u16string& error) {
  LogLine(u"%s", error);
  app.device.SystemShell().MessageBox(u"Mivo", error);
}

bool ProgramFileExists(AppState& app, std::u16string_view name) {
  return app.device.Files().Exists(platform::FormatString(260, u"%s\\%s", app.process.programFolder, name));
}

void SetLibraryFolders(AppState& app) {
  if (!app.process.commandLineMusicFolder.empty()) app.process.musicFolder = app.process.commandLineMusicFolder;
  if (app.settings.DebugOn) LogLine(u"<%s>", app.process.musicFolder);
  LibraryState& library = app.library;
  library.LibraryRoot = app.process.musicFolder;
  library.BrowseFolder = ParentFolderOf(library.LibraryRoot);
  library.BrowseFolderHome = library.BrowseFolder;
}

// A browse list cache wins over the master play list; without either the folders are scanned.
void LoadLibrary(AppState& app) {
  SubsystemHooks& hooks = app.hooks;
  hooks.ReadBrowsePlayList(app);
  if (ProgramFileExists(app, u"mivo.blt")) {
    app.process.libraryFromBrowseList = true;
    hooks.ReadBrowseList(app);
    hooks.ReadPlayList(app);
  } else if (ProgramFileExists(app, u"mivo.plt")) {
    hooks.ReadMasterPlayList(app);
  } else {
    hooks.ScanLibrary(app);
  }
}

void StartDrawingWorkers(AppState& app) {
  WorkerThreads& workers = app.workers;
  WireAlbumArtWorker(app);
  workers.albumArt.events = std::make_unique<WorkerEvents>();
  auto albumArt = [&app](WorkerEvents& events) { app.hooks.AlbumArtWorker(app, events); };
  bool debugOn = app.settings.DebugOn != 0;
  if (!StartWorker(workers.albumArt, albumArt, ThreadPriority::Normal, debugOn)) {
    workers.QuitFlag.store(true);
    StopWorker(workers.albumArt, debugOn);
    workers.albumArt.events.reset();
  }
  workers.listDraw.events = std::make_unique<WorkerEvents>();
  auto listDraw = [&app](WorkerEvents& events) { app.hooks.ListDrawWorker(app, events); };
  StartWorker(workers.listDraw, listDraw, ThreadPriority::Lowest, debugOn);
}

void StartPowerWatch(AppState& app) {
  StopEventThread& powerWatch = app.workers.powerWatch;
  powerWatch.stop = std::make_unique<platform::Event>(platform::EventReset::Auto, false);
  platform::Event& stop = *powerWatch.stop;
  powerWatch.thread = platform::Thread::Start([&app, &stop] { app.hooks.PowerWatchThread(app, stop); },
                                              ThreadPriority::Default);
}

}  // namespace

intptr_t OnCreate(AppState& app, platform::WindowHandle window) {
  app.process.mainWindow = window;
  if (!InitApplication(app)) {
    app.hooks.RestoreMediaLibraryDatabase(app);
    app.device.Windows().PostQuitMessage(0);
    return 0;
  }
  app.process.started = true;
  StartDrawingWorkers(app);
  StartPowerWatch(app);
  if (app.process.sensorServicePresent) app.hooks.StartSensors(app);
  return 0;
}

bool InitApplication(AppState& app) {
  SubsystemHooks& hooks = app.hooks;
  if (!hooks.SetDisplayUpright(app)) return false;
  hooks.ReadSystemStatus(app);
  LoadSettings(app);
  LogLine(u"%s", kProductBanner);
  app.process.sensorServicePresent = DetectSensorService(app.device.Reg());

  std::u16string error;
  if (!hooks.CreatePlayer(app, error)) {
    ReportStartupFailure(app, error);
    return false;
  }
  hooks.QueryPlayerControls(app);
  app.process.osMajor = app.device.Properties().osMajor;
  app.process.osMinor = app.device.Properties().osMinor;
  if (!hooks.CreateScreenOutput(app, error)) {
    ReportStartupFailure(app, error);
    return false;
  }
  ScreenSize size = hooks.ScreenOutputSize(app);
  LogLine(u"WM%d.%d sysWidth=%d sysHeight=%d A=%d D=%d", app.process.osMajor, app.process.osMinor, size.width,
          size.height, app.screen.displayRotation, app.settings.DisplayMode + 1);
  hooks.CreateLayoutAndFonts(app);

  SetLibraryFolders(app);
  hooks.LoadSkin(app);
  TellLockScreen(app, kLockScreenHello);
  LoadLanguageStrings(app);
  hooks.ComputeLayoutPositions(app);
  hooks.RefreshClockText(app);
  hooks.ReadBatteryAndOperator(app);

  LoadLibrary(app);
  // Only a song that will be resumed makes play/pause act on it at once.
  if (app.settings.SaveLastMusic && !app.settings.LastMusic.empty()) app.playback.currentSongPresent = true;
  hooks.BuildLibraryList(app);
  hooks.ApplyPlayerSettings(app);
  if (!hooks.CreateTagReader(app)) return false;
  hooks.ReadOnTheGoList(app);

  hooks.QueryDisplayPowerSupport(app);
  if (app.settings.PowerTweak) hooks.EnterUnattendedMode(app);
  hooks.ReadSuspendTimeouts(app);
  hooks.InitTelephony(app);
  hooks.StartRemoteControl(app);
  ShowFirstScreen(app);
  return true;
}

void ShowFirstScreen(AppState& app) {
  platform::WindowSystem& windows = app.device.Windows();
  platform::WindowHandle main = app.process.mainWindow;
  if (app.process.firstShowPending) {
    if (app.settings.SaveLastMusic) {
      const std::u16string& lastMusic = app.settings.LastMusic;
      if (!lastMusic.empty() && app.device.Files().Exists(lastMusic)) {
        windows.SetTimer(main, kTimerResumeLastSong, 0);
        app.screen.screen = ScreenState::NowPlaying;
      } else {
        app.hooks.AssignAlbumFlow(app);
      }
    }
    windows.EnableWindow(main, true);
    windows.ShowWindow(main, platform::ShowCommand::Show);
    windows.SetForegroundWindow(main);
    app.process.firstShowPending = false;
  } else {
    app.hooks.RedrawScreen(app);
  }
  SetAllTimer(app);
}

}  // namespace mivo
