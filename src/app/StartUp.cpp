/*
 * Brings the player up while the main window is being created. OnCreate runs InitApplication and,
 * only if it succeeds, sets the started flag that later lets CloseApplication run. It then
 * launches the album-art and list-drawing workers, the power-watch thread and, with the sensor
 * service, the sensors. InitApplication works through settings, player, screen, skin, language,
 * library and system services in a fixed order and returns false at the first failing step.
 * ShowFirstScreen finishes start-up by choosing the first screen and starting the timers.
 */
#include "app/StartUp.h"

#include "app/AppState.h"
#include "app/SettingsLoading.h"
#include "app/ShellHost.h"
#include "app/Timers.h"
#include "common/Product.h"
#include "device/LockScreen.h"
#include "library/LibraryCache.h"
#include "library/LibraryRebuild.h"
#include "library/OnTheGo.h"
#include "library/PathHelpers.h"
#include "platform/DebugLog.h"

namespace mivo {

namespace {

using platform::ThreadPriority;

// The maker's accelerometer service publishes its orientation in this value.
bool DetectSensorService(platform::Registry& registry) {
  // True only when the key opens and the value "EventChanged" can be queried; passing null type
  // and data asks only for its size, so the value's content is never read.
  platform::RegistryKey key = registry.OpenKey(platform::RegistryRoot::LocalMachine, u"Software\\HTC\\HTCSensor\\GSensor");
  uint32_t size = 0;
  return key && key.QueryValue(u"EventChanged", nullptr, nullptr, &size) == platform::ERROR_SUCCESS;
}

// The error text goes both to the log and to a message box titled "Mivo".
void ReportStartupFailure(AppState& app, const std::u16string& error) {
  LogLine(u"%s", error);
  app.device.SystemShell().MessageBox(u"Mivo", error);
}

bool ProgramFileExists(AppState& app, std::u16string_view name) {
  return app.device.Files().Exists(platform::FormatString(260, u"%s\\%s", app.process.programFolder, name));
}

// A music folder given on the command line that is not the one the settings remember: the caches
// describe the other folder, so the library is built from this one as choosing it would.
bool LibraryFolderChanged(const AppState& app) {
  const std::u16string& given = app.process.commandLineMusicFolder;
  return !given.empty() && given != app.process.musicFolder;
}

void SetLibraryFolders(AppState& app) {
  if (!app.process.commandLineMusicFolder.empty()) app.process.musicFolder = app.process.commandLineMusicFolder;
  if (app.settings.DebugOn) LogLine(u"<%s>", app.process.musicFolder);
  LibraryState& library = app.library;
  library.LibraryRoot = app.process.musicFolder;
  // The browse view starts one level above the library root, and that parent is also its home.
  library.BrowseFolder = ParentFolderOf(library.LibraryRoot);
  library.BrowseFolderHome = library.BrowseFolder;
}

// A browse list cache wins over the master play list; without either the folders are scanned. A
// library folder new to the settings is scanned, and a last song outside it is not resumed.
void LoadLibrary(AppState& app, ShellHost& host, bool folderChanged) {
  const platform::DeviceFileSystem& files = app.device.Files();
  const std::u16string& folder = app.process.programFolder;
  // The return skips every cache file, since those describe the old folder.
  if (folderChanged) {
    DebugLine(u"New library folder %s", app.library.LibraryRoot);
    ScanMusicFolders(app.library, files, host);
    if (!IsInFolder(app.settings.LastMusic, app.library.LibraryRoot)) app.settings.LastMusic.clear();
    return;
  }
  ReadBrowsePlayList(app.library, host, files, folder);
  if (ProgramFileExists(app, u"mivo.blt")) {
    app.process.libraryFromBrowseList = true;
    ReadBrowseList(app.library, host, files, folder);
    ReadPlayList(app.playback.queue, host, files, folder);
  } else if (ProgramFileExists(app, u"mivo.plt")) {
    ReadMasterPlayList(app.library, app.playback.queue, host, files, folder);
  } else {
    ScanMusicFolders(app.library, files, host);
  }
}

void StartDrawingWorkers(AppState& app, ShellHost& host) {
  WorkerThreads& workers = app.workers;
  workers.albumArt.events = std::make_unique<WorkerEvents>();
  // The worker bodies capture the host by reference, so the host must outlive the threads, which
  // CloseApplication stops.
  auto albumArt = [&host](WorkerEvents& events) { host.AlbumArtWorker(events); };
  bool debugOn = app.settings.DebugOn != 0;
  // A failed album-art start is undone at once, and the list-drawing worker still starts at the
  // lowest priority either way.
  if (!StartWorker(workers.albumArt, albumArt, ThreadPriority::Normal, debugOn)) {
    workers.QuitFlag.store(true);
    StopWorker(workers.albumArt, debugOn);
    workers.albumArt.events.reset();
  }
  workers.listDraw.events = std::make_unique<WorkerEvents>();
  auto listDraw = [&host](WorkerEvents& events) { host.ListDrawWorker(events); };
  StartWorker(workers.listDraw, listDraw, ThreadPriority::Lowest, debugOn);
}

void StartPowerWatch(AppState& app, ShellHost& host) {
  StopEventThread& powerWatch = app.workers.powerWatch;
  // An auto-reset event that starts unsignalled. The thread holds it by reference, so it must stay
  // alive until shutdown stops the thread.
  powerWatch.stop = std::make_unique<platform::Event>(platform::EventReset::Auto, false);
  platform::Event& stop = *powerWatch.stop;
  powerWatch.thread = platform::Thread::Start([&host, &stop] { host.PowerWatchThread(stop); },
                                              ThreadPriority::Default);
}

// The stock player's library database goes back in place (also after a failed start-up).
void RestoreMediaLibraryDatabase(AppState& app) {
  if (app.playback.engine) app.playback.engine->RestoreMediaLibraryDatabase();
}

}  // namespace

void LoadLanguageStrings(AppState& app, ShellHost& host) {
  const bool hasHeaderBar = host.HasHeaderBar();
  app.strings = ReadProgramLanguageStrings(app.device.Files(), app.process.programFolder, hasHeaderBar);
  // Tab captions are drawn before LowerCountNouns, so they use the words as read; header captions
  // are drawn only after the lowering.
  host.DrawTabCaptions();
  LowerCountNouns(app.strings);
  if (hasHeaderBar) host.DrawHeaderCaptions();
}

intptr_t OnCreate(AppState& app, ShellHost& host, platform::WindowHandle window) {
  app.process.mainWindow = window;
  // On failure started stays false, so CloseApplication would return at once. The media database
  // is therefore restored here, before the quit message.
  if (!InitApplication(app, host)) {
    RestoreMediaLibraryDatabase(app);
    app.device.Windows().PostQuitMessage(0);
    return 0;
  }
  app.process.started = true;
  StartDrawingWorkers(app, host);
  StartPowerWatch(app, host);
  if (app.process.sensorServicePresent) host.StartSensors();
  return 0;
}

bool InitApplication(AppState& app, ShellHost& host) {
  if (!host.SetDisplayUpright()) return false;
  host.ReadSystemStatus();
  LoadSettings(app, host);
  LogLine(u"%s", kProductBanner);
  // The sensor service is looked for after the settings load; the result decides which sensor path
  // runs at creation and at shutdown.
  app.process.sensorServicePresent = DetectSensorService(app.device.Reg());

  std::u16string error;
  if (!host.CreatePlayer(error)) {
    ReportStartupFailure(app, error);
    return false;
  }
  app.process.osMajor = app.device.Properties().osMajor;
  app.process.osMinor = app.device.Properties().osMinor;
  if (!host.CreateScreenOutput(error)) {
    ReportStartupFailure(app, error);
    return false;
  }
  const Display& display = app.presentation.display;
  LogLine(u"WM%d.%d sysWidth=%d sysHeight=%d A=%d D=%d", app.process.osMajor, app.process.osMinor,
          display.logicalWidth(), display.logicalHeight(), app.screen.displayRotation, app.settings.DisplayMode + 1);
  host.CreateLayoutAndFonts();

  // This must be read before SetLibraryFolders, which overwrites musicFolder with the command-line
  // folder; after that the two would always match.
  const bool folderChanged = LibraryFolderChanged(app);
  SetLibraryFolders(app);
  host.LoadSkin();
  TellLockScreen(app.device.Windows(), app.process.mainWindow, kLockScreenHello);
  LoadLanguageStrings(app, host);
  host.ComputeLayoutPositions();
  host.RefreshClockText();
  host.ReadBatteryAndOperator();

  LoadLibrary(app, host, folderChanged);
  // Only a song that will be resumed makes play/pause act on it at once; without one play starts
  // the whole library shuffled.
  const std::u16string& lastMusic = app.settings.LastMusic;
  // Checked after LoadLibrary because a changed library folder may have cleared LastMusic.
  if (app.settings.SaveLastMusic && !lastMusic.empty() && app.device.Files().Exists(lastMusic))
    app.playback.currentSongPresent = true;
  host.BuildLibraryList();
  if (app.playback.engine) app.playback.engine->ApplySettings();
  // A failed tag reader ends start-up without a message box, unlike the player and screen
  // failures.
  if (!host.CreateTagReader()) return false;
  LoadOnTheGo(app.library.OnTheGo, app.device.Files(), app.process.programFolder);

  host.QueryDisplayPowerSupport();
  // Only with PowerTweak, the same setting under which shutdown leaves this mode.
  if (app.settings.PowerTweak) host.EnterUnattendedMode();
  host.ReadSuspendTimeouts();
  host.InitTelephony();
  host.StartRemoteControl();
  ShowFirstScreen(app, host);
  return true;
}

void ShowFirstScreen(AppState& app, ShellHost& host) {
  platform::WindowSystem& windows = app.device.Windows();
  platform::WindowHandle main = app.process.mainWindow;
  if (app.process.firstShowPending) {
    // When SaveLastMusic is off, neither the resume nor the album flow placement happens, but the
    // window is still shown.
    if (app.settings.SaveLastMusic) {
      const std::u16string& lastMusic = app.settings.LastMusic;
      if (!lastMusic.empty() && app.device.Files().Exists(lastMusic)) {
        // A zero-interval timer triggers the resume, and the Now Playing screen is chosen now so
        // the window opens on it.
        windows.SetTimer(main, kTimerResumeLastSong, 0);
        app.screen.screen = ScreenState::NowPlaying;
      } else {
        host.AssignAlbumFlow();
      }
    }
    windows.EnableWindow(main, true);
    windows.ShowWindow(main, platform::ShowCommand::Show);
    windows.SetForegroundWindow(main);
    // Cleared so that every later call only redraws; both paths end by starting the periodic
    // timers.
    app.process.firstShowPending = false;
  } else {
    host.RedrawScreen();
  }
  SetAllTimer(app);
}

}  // namespace mivo
