#include "app/Shutdown.h"

#include "app/AppState.h"
#include "app/DebugLog.h"
#include "app/LockScreen.h"
#include "app/Timers.h"

namespace mivo {

namespace {

void LogStep(const AppState& app, int step) {
  if (app.settings.DebugOn) LogLine(u"Closing %d", step);
}

void SaveState(AppState& app) {
  SaveLastFolder(app);
  app.hooks.SaveLastMusicFile(app);
  if (!app.playback.paused) app.hooks.StopPlayer(app);
  WriteSettingByte(app.device.Reg(), u"LastShowSlide", app.screen.infoOverlayShown ? 1 : 0);
  if (app.settings.SaveLastSystemVolume) app.hooks.GiveBackSystemVolume(app);
  app.hooks.ClearNowPlaying(app);
  LogStep(app, 1);
}

void ReleaseSensorsAndRemotes(AppState& app) {
  if (app.process.sensorServicePresent) {
    app.hooks.RestoreRemoteWindows(app);
    bool shakeThreadRan = StopStopEventThread(app.workers.shakePoll);
    app.hooks.StopSensors(app, shakeThreadRan);
  } else {
    platform::WindowSystem& windows = app.device.Windows();
    if (platform::WindowHandle avrcp = windows.FindWindow(u"MPPlugin_AVRCP_CW_ClassName", std::nullopt))
      windows.PostMessage(avrcp, platform::WM_CLOSE, 0, 0);
  }
  app.hooks.ReleaseRemotePlugins(app);
}

void ReleasePlayer(AppState& app) {
  if (app.hooks.DisconnectPlayerEvents(app)) LogStep(app, 2);
  app.hooks.ClosePlayer(app);
  LogStep(app, 3);
  LogStep(app, 4);
}

void ReleasePower(AppState& app) {
  if (app.settings.PowerTweak) app.hooks.LeaveUnattendedMode(app);
  uintptr_t requirement = app.hooks.ReleaseAudioPower(app);
  if (app.settings.DebugOn) LogLine(u"Restore WAV %d", requirement);
  LogStep(app, 5);
  StopStopEventThread(app.workers.powerWatch);
  LogStep(app, 6);
}

void StopDrawingWorkers(WorkerThreads& workers, bool debugOn) {
  workers.QuitFlag.store(true);
  StopWorker(workers.albumArt, debugOn);
  workers.albumArt.events.reset();
  StopWorker(workers.listDraw, debugOn);
  workers.listDraw.events.reset();
}

}  // namespace

bool CloseApplication(AppState& app) {
  if (!app.process.started || app.process.closed) return true;
  app.process.closed = true;
  if (app.settings.DebugOn) LogLine(u"Unlock");
  KillAllTimer(app);
  SaveState(app);
  TellLockScreen(app, kLockScreenGoodbye);
  ReleaseSensorsAndRemotes(app);
  ReleasePlayer(app);
  ReleasePower(app);
  app.hooks.CloseTelephony(app);
  LogStep(app, 7);
  app.hooks.DestroyTagReader(app);
  LogStep(app, 8);
  StopDrawingWorkers(app.workers, app.settings.DebugOn != 0);
  app.hooks.RestoreMediaLibraryDatabase(app);
  LogStep(app, 9);
  app.hooks.ReleaseFontsAndScreenOutput(app);
  app.device.Windows().ShowWindow(app.process.mainWindow, platform::ShowCommand::Minimize);
  app.hooks.WriteLibraryCaches(app);
  app.hooks.SaveM3uPlayList(app);
  LogStep(app, 10);
  return true;
}

}  // namespace mivo
