/*
 * Tears the program down in one fixed order when the main window closes. CloseApplication stops
 * the timers, then runs local steps that save state, give back sensors and remote plug-ins, close
 * the player, release power, stop the drawing workers, restore the media database, release the
 * screen and finally write the library files. AppState holds everything the steps share, and
 * ShellHost does the platform work.
 */
#include "app/Shutdown.h"

#include "app/AppState.h"
#include "app/SettingsLoading.h"
#include "app/ShellHost.h"
#include "app/Timers.h"
#include "device/LockScreen.h"
#include "library/LibraryCache.h"
#include "library/OnTheGo.h"
#include "platform/DebugLog.h"
#include "playback/NowPlayingPublisher.h"
#include "playback/Resume.h"

namespace mivo {

namespace {

// Numbered "Closing" lines appear only with debugging on, so a log that stops early shows which
// step did not return.
void LogStep(const AppState& app, int step) {
  if (app.settings.DebugOn) LogLine(u"Closing %d", step);
}

void SaveState(AppState& app, ShellHost& host) {
  SaveLastFolder(app);
  SaveLastMusicFile(app.playback, app.settings, app.device.Reg());
  // The last song is saved before the engine stops, and Stop is called only while music is
  // playing.
  if (!app.playback.paused && app.playback.engine) app.playback.engine->Stop();
  WriteSettingByte(app.device.Reg(), u"LastShowSlide", app.screen.infoOverlayShown ? 1 : 0);
  if (app.settings.SaveLastSystemVolume) host.GiveBackSystemVolume();
  ClearNowPlaying(app.device.Reg());
  LogStep(app, 1);
}

void ReleaseSensorsAndRemotes(AppState& app, ShellHost& host) {
  if (app.process.sensorServicePresent) {
    host.RestoreRemoteWindows();
    // Its result tells StopSensors whether the shake thread had run.
    bool shakeThreadRan = StopStopEventThread(app.workers.shakePoll);
    host.StopSensors(shakeThreadRan);
  } else {
    platform::WindowSystem& windows = app.device.Windows();
    if (platform::WindowHandle avrcp = windows.FindWindow(u"MPPlugin_AVRCP_CW_ClassName", std::nullopt))
      windows.PostMessage(avrcp, platform::WM_CLOSE, 0, 0);
  }
  host.ReleaseRemotePlugins();
}

void ReleasePlayer(AppState& app) {
  PlayerEngine* engine = app.playback.engine.get();
  // Events are disconnected before the player closes, and step 2 is logged only when a connection
  // was dropped.
  if (engine != nullptr && engine->DisconnectEvents()) LogStep(app, 2);
  if (engine != nullptr) engine->ClosePlayer();
  LogStep(app, 3);
  LogStep(app, 4);
}

void ReleasePower(AppState& app, ShellHost& host) {
  if (app.settings.PowerTweak) host.LeaveUnattendedMode();
  host.ReleaseAudioPower();
  LogStep(app, 5);
  StopStopEventThread(app.workers.powerWatch);
  LogStep(app, 6);
}

void StopDrawingWorkers(WorkerThreads& workers, bool debugOn) {
  // The shared quit flag is raised before either worker is stopped, and each worker's events are
  // dropped only after that worker has stopped.
  workers.QuitFlag.store(true);
  StopWorker(workers.albumArt, debugOn);
  workers.albumArt.events.reset();
  StopWorker(workers.listDraw, debugOn);
  workers.listDraw.events.reset();
}

// The library caches and the On-The-Go list, written last.
void WriteLibraryFiles(AppState& app) {
  platform::DeviceFileSystem& files = app.device.Files();
  WriteLibraryCache(app.library, app.playback.queue, app.playback.currentSongPresent, files,
                    app.process.programFolder);
  SaveM3uPlayList(app.library.OnTheGo, files, app.process.programFolder, app.library.LibraryRoot);
}

}  // namespace

bool CloseApplication(AppState& app, ShellHost& host) {
  // closed is set before any step runs, so the second of the two window messages returns at once.
  if (!app.process.started || app.process.closed) return true;
  app.process.closed = true;
  if (app.settings.DebugOn) LogLine(u"Unlock");
  // Timers stop first so that no timer message runs against what the later steps release.
  KillAllTimer(app);
  SaveState(app, host);
  TellLockScreen(app.device.Windows(), app.process.mainWindow, kLockScreenGoodbye);
  ReleaseSensorsAndRemotes(app, host);
  ReleasePlayer(app);
  ReleasePower(app, host);
  host.CloseTelephony();
  LogStep(app, 7);
  // The tag reader stays with the engine, which a late player event may still reach.
  LogStep(app, 8);
  StopDrawingWorkers(app.workers, app.settings.DebugOn != 0);
  if (app.playback.engine) app.playback.engine->RestoreMediaLibraryDatabase();
  LogStep(app, 9);
  ReleaseScreen(app.presentation);
  app.device.Windows().ShowWindow(app.process.mainWindow, platform::ShowCommand::Minimize);
  WriteLibraryFiles(app);
  LogStep(app, 10);
  return true;
}

}  // namespace mivo
