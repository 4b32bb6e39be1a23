/*
 * Default bodies for SubsystemHooks, the virtual steps at the fixed points of start-up and
 * shutdown. Most defaults do nothing, return a fixed value or forward to a subsystem function with
 * the matching parts of AppState, such as the library, play queue, presentation, device files and
 * program folder. The defaults that call into playback.engine check it first, so each can run
 * before the engine exists or after a failed start.
 */
#include "app/SubsystemHooks.h"

#include "app/AppState.h"
#include "library/AlbumArtWiring.h"
#include "library/LibraryCache.h"
#include "library/LibraryRebuild.h"
#include "library/OnTheGo.h"
#include "playback/NowPlayingPublisher.h"
#include "playback/PlaybackWiring.h"
#include "playback/PlayerEngine.h"
#include "playback/Resume.h"

namespace mivo {

bool SubsystemHooks::SetDisplayUpright(AppState& app) {
  ScreenOutput& screen = ScreenOutputOf(app.presentation, app.device);
  // SetOrientation is tried only when the display is not already upright, and the two stored
  // rotations change only on success.
  if (screen.QueryOrientation() != kRotationUpright && !screen.SetOrientation(kRotationUpright)) return false;
  app.screen.displayRotation = kRotationUpright;
  app.screen.layoutRotation = kRotationUpright;
  return true;
}
void SubsystemHooks::ReadSystemStatus(AppState&) {}
void SubsystemHooks::RecordSystemVolume(AppState&) {}
bool SubsystemHooks::CreatePlayer(AppState& app, std::u16string& error) { return CreatePlaybackEngine(app, error); }
void SubsystemHooks::QueryPlayerControls(AppState&) {}
bool SubsystemHooks::CreateScreenOutput(AppState& app, std::u16string& error) {
  return SetUpScreen(app.presentation, app.device, app.process.mainWindow, app.settings.DisplayMode, error);
}
// Reports the display's logical size, the same width and height that start-up logs.
ScreenSize SubsystemHooks::ScreenOutputSize(AppState& app) {
  const Display& display = app.presentation.display;
  return {display.logicalWidth(), display.logicalHeight()};
}
void SubsystemHooks::CreateLayoutAndFonts(AppState& app) { SetUpLayoutAndFonts(app.presentation, app.device); }
void SubsystemHooks::LoadSkin(AppState& app) { LoadProgramSkin(app.presentation, app.device, app.settings.DebugOn); }
bool SubsystemHooks::HasHeaderBar(const AppState&) { return false; }
void SubsystemHooks::DrawTabCaptions(AppState&) {}
void SubsystemHooks::DrawHeaderCaptions(AppState&) {}
void SubsystemHooks::ComputeLayoutPositions(AppState&) {}
void SubsystemHooks::RefreshClockText(AppState&) {}
void SubsystemHooks::ReadBatteryAndOperator(AppState&) {}
void SubsystemHooks::ReadBrowsePlayList(AppState& app) {
  mivo::ReadBrowsePlayList(app.library, app.device.Files(), app.process.programFolder);
}
void SubsystemHooks::ReadBrowseList(AppState& app) {
  mivo::ReadBrowseList(app.library, app.device.Files(), app.process.programFolder);
}
// The cache and list readers all read from the program folder, and the play list reader also gets
// the library's hooks.
void SubsystemHooks::ReadPlayList(AppState& app) {
  mivo::ReadPlayList(app.playback.queue, app.library.hooks, app.device.Files(), app.process.programFolder);
}
void SubsystemHooks::ReadMasterPlayList(AppState& app) {
  mivo::ReadMasterPlayList(app.library, app.playback.queue, app.device.Files(), app.process.programFolder);
}
void SubsystemHooks::ScanLibrary(AppState& app) { ScanMusicFolders(app.library, app.device.Files()); }
void SubsystemHooks::BuildLibraryList(AppState&) {}
void SubsystemHooks::ApplyPlayerSettings(AppState& app) {
  if (app.playback.engine) app.playback.engine->ApplySettings();
}
// Succeeds by default, so start-up does not stop at the tag reader step.
bool SubsystemHooks::CreateTagReader(AppState&) { return true; }
void SubsystemHooks::ReadOnTheGoList(AppState& app) {
  LoadOnTheGo(app.library.OnTheGo, app.device.Files(), app.process.programFolder);
}
void SubsystemHooks::QueryDisplayPowerSupport(AppState&) {}
void SubsystemHooks::EnterUnattendedMode(AppState&) {}
void SubsystemHooks::ReadSuspendTimeouts(AppState&) {}
void SubsystemHooks::InitTelephony(AppState&) {}
void SubsystemHooks::StartRemoteControl(AppState&) {}

void SubsystemHooks::AssignAlbumFlow(AppState&) {}
// The default redraw only draws an empty screen.
void SubsystemHooks::RedrawScreen(AppState& app) { DrawEmptyScreen(app.presentation); }

void SubsystemHooks::AlbumArtWorker(AppState& app, WorkerEvents& events) { RunProgramAlbumArtWorker(app, events); }
void SubsystemHooks::ListDrawWorker(AppState& app, WorkerEvents& events) { RunProgramListDrawWorker(app, events); }
// The default power watch just blocks until the stop event is signalled, so stopping it needs no
// other work.
void SubsystemHooks::PowerWatchThread(AppState&, platform::Event& stop) { stop.Wait(); }
void SubsystemHooks::StartSensors(AppState&) {}

void SubsystemHooks::SaveLastMusicFile(AppState& app) { mivo::SaveLastMusicFile(app); }
void SubsystemHooks::StopPlayer(AppState& app) {
  // Stop reaches the player's controls only when both the engine and its player object exist.
  if (app.playback.engine && app.playback.engine->Player()) app.playback.engine->Player()->get_controls().stop();
}
void SubsystemHooks::GiveBackSystemVolume(AppState&) {}
void SubsystemHooks::ClearNowPlaying(AppState& app) { mivo::ClearNowPlaying(app.device.Reg()); }
void SubsystemHooks::RestoreRemoteWindows(AppState&) {}
void SubsystemHooks::StopSensors(AppState&, bool) {}
void SubsystemHooks::ReleaseRemotePlugins(AppState&) {}
bool SubsystemHooks::DisconnectPlayerEvents(AppState& app) {
  // False both when there is no engine and when the engine had no connection.
  return app.playback.engine && app.playback.engine->DisconnectEvents();
}
void SubsystemHooks::ClosePlayer(AppState& app) {
  if (app.playback.engine) app.playback.engine->ClosePlayer();
}
void SubsystemHooks::LeaveUnattendedMode(AppState&) {}
// The default holds no power requirement and reports 0.
uintptr_t SubsystemHooks::ReleaseAudioPower(AppState&) { return 0; }
void SubsystemHooks::CloseTelephony(AppState&) {}
void SubsystemHooks::DestroyTagReader(AppState&) {}
void SubsystemHooks::RestoreMediaLibraryDatabase(AppState& app) {
  if (app.playback.engine) app.playback.engine->RestoreMediaLibraryDatabase();
}
void SubsystemHooks::ReleaseFontsAndScreenOutput(AppState& app) { ReleaseScreen(app.presentation); }
void SubsystemHooks::WriteLibraryCaches(AppState& app) {
  // The cache is written with currentSongPresent, the same flag that start-up sets when a saved
  // song will be resumed.
  WriteLibraryCache(app.library, app.playback.queue, app.playback.currentSongPresent, app.device.Files(),
                    app.process.programFolder);
}
void SubsystemHooks::SaveM3uPlayList(AppState& app) {
  mivo::SaveM3uPlayList(app.library.OnTheGo, app.device.Files(), app.process.programFolder);
}

void SubsystemHooks::StopScreenOutput(AppState& app) {
  // Output is suspended only when a screen output was created.
  if (app.presentation.screenOutput) app.presentation.screenOutput->SuspendOutput();
}
bool SubsystemHooks::SaveScreenshot(AppState& app, const std::string& hostPath) {
  // Forwards to SaveScreenShot with the presentation and returns its result unchanged.
  return SaveScreenShot(app.presentation, hostPath);
}

}  // namespace mivo
