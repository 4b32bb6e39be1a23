#include "app/Subsystems.h"

#include "app/AppState.h"
#include "app/DrawingWorkers.h"
#include "app/PlaybackSetup.h"
#include "library/AlbumTable.h"
#include "device/StatusReading.h"
#include "playback/NowPlayingPublisher.h"

namespace mivo {

Subsystems::Subsystems(AppState& app)
    : app_(app),
      queue_(app.playback, app.settings, app.library, app.device, *this),
      screens_(app.screen, app.presentation, app.library, app.playback, app.strings, app.settings, app.device,
               app.workers.listDrawRequest, *this, *this),
      cardRenderer_(app.presentation.flowGl) {}

// The threads run the bodies given here: they end before the bodies go.
Subsystems::~Subsystems() { app_.workers.StopAll(); }

// ---- Start-up ----

bool Subsystems::SetDisplayUpright() {
  ScreenOutput& screen = ScreenOutputOf(app_.presentation, app_.device);
  if (screen.QueryOrientation() != kRotationUpright && !screen.SetOrientation(kRotationUpright)) return false;
  app_.screen.displayRotation = kRotationUpright;
  app_.screen.layoutRotation = kRotationUpright;
  return true;
}

bool Subsystems::CreatePlayer(std::u16string& error) { return CreatePlaybackEngine(app_, *this, error); }

bool Subsystems::CreateScreenOutput(std::u16string& error) {
  return SetUpScreen(app_.presentation, app_.device, app_.process.mainWindow, app_.settings.DisplayMode, error);
}

// Each output path presents the back buffer as drawn: none presents through OpenGL, and the system's
// own display rotation turns them, so none keeps the display upright behind the layout's back.
bool Subsystems::OutputUsesOpenGl() const { return false; }
bool Subsystems::OutputKeepsDisplayUpright() const { return false; }

void Subsystems::CreateLayoutAndFonts() { SetUpLayoutAndFonts(app_.presentation, app_.device); }

void Subsystems::LoadSkin() {
  LoadProgramSkin(app_.presentation, app_.device, app_.settings.DebugOn);
  ReadSignalStrength(app_.status, app_.device.State());
}

// The tag reader is made with the player, which needs it first; nothing is left to fail here.
bool Subsystems::CreateTagReader() { return app_.playback.tagReader != nullptr; }

void Subsystems::AlbumArtWorker(WorkerEvents& events) { RunProgramAlbumArtWorker(app_, events); }

void Subsystems::ListDrawWorker(WorkerEvents& events) { RunProgramListDrawWorker(app_, events); }

// ---- The play queue ----

void Subsystems::PauseMusic() { queue_.PauseMusic(); }
bool Subsystems::MusicPaused() const { return app_.playback.paused; }
void Subsystems::LoadNorRMusic() { queue_.LoadNorRMusic(); }
void Subsystems::Prev() { queue_.Prev(); }
void Subsystems::LoadRandomMusic() { queue_.LoadRandomMusic(); }
void Subsystems::PrevFolderGroup() { queue_.PrevFolderGroup(); }
void Subsystems::NextFolderGroup() { queue_.NextFolderGroup(); }
void Subsystems::ResumeLastSong() { queue_.Reload(); }

// ---- The player engine ----

void Subsystems::PlayerNotice(uint32_t command) {
  if (app_.playback.engine) app_.playback.engine->OnCommand(command);
}

void Subsystems::ReadPlayingPosition() {
  if (app_.playback.engine) app_.playback.engine->OnProgressTimer();
}

void Subsystems::SeekTo(uint32_t seconds) {
  if (app_.playback.engine) app_.playback.engine->SeekTo(seconds);
}

uint32_t Subsystems::SetPlayerVolume(uint32_t volume) {
  return app_.playback.engine ? app_.playback.engine->SetVolume(volume) : volume;
}

uint32_t Subsystems::PlayerVolume() {
  return app_.playback.engine ? app_.playback.engine->Volume() : app_.settings.MusicVolume;
}

// ---- LibraryHost ----

void Subsystems::FullStop() { queue_.FullStop(); }

void Subsystems::ClearPlayList() {
  app_.playback.queue.entries.clear();
  app_.playback.queue.currentIndex = 0;
}

void Subsystems::StopAlbumArtWork() { app_.workers.albumArtPass.AbortAndWait(); }

// Record 0 of a new album table: the skin's default cover at the album flow's cover size.
void Subsystems::PrepareDefaultCover(Album& record0) {
  const PresentationState& presentation = app_.presentation;
  mivo::PrepareDefaultCover(record0, presentation.skin.defaultCover, presentation.display.pixelFormat(),
                            presentation.layout.flowCover, FlowDrawsWithOpenGl(presentation));
}

// ---- QueueHost ----

void Subsystems::ShowNowPlaying() {
  ScreenAndTouch& screen = app_.screen;
  if (screen.screen != ScreenState::NowPlaying) screen.previousScreen = screen.screen;
  screen.screen = ScreenState::NowPlaying;
  KeepAnimating();
}

bool Subsystems::SongsScreenShown() const { return app_.screen.screen == ScreenState::Songs; }

void Subsystems::AssignAlbumFlow() {
  AssignAF(app_.library, *this);
  // The flow's row and its pictures stood on the old table.
  PresentationState& presentation = app_.presentation;
  ResetAlbumFlow(presentation.albumFlow.flow);
  presentation.flowGl.ForgetTextures();
  if (app_.screen.screen == ScreenState::AlbumFlow) {
    mivo::EnterAlbumFlow(presentation.albumFlow.flow, FlowContext(), PlayingAlbum());
  }
}

// The current song's cover, published as `CurrentAlbum`; a song whose cover is shown already is
// not read again (every start of a song asks, and the queue asks once more after some).
void Subsystems::LoadAlbumArt() {
  const PlayQueueState& queue = app_.playback.queue;
  if (!queue.HasCurrent() || !app_.playback.tagReader) return;
  const std::u16string& song = queue.entries[static_cast<size_t>(queue.currentIndex)].path;
  PresentationState& presentation = app_.presentation;
  NowPlayingCoverState& nowPlaying = presentation.nowPlaying;
  if (song == nowPlaying.song) return;
  PictureContext pictures{presentation.display, app_.device.Files(), presentation.pictures};
  const int box = presentation.layout.largeCover;
  NowPlayingPictureSetup setup{app_.device.Files(),
                               *app_.playback.tagReader,
                               pictures,
                               app_.device.Reg(),
                               app_.process.programFolder,
                               app_.settings.AlwaysLoadEmbedAlbumPic != 0,
                               app_.settings.FastAlbumPic != 0,
                               box,
                               box,
                               &presentation.skin.defaultCover};
  nowPlaying.cover = LoadNowPlayingPicture(setup, song, nowPlaying.picture);
  nowPlaying.song = song;
}

// ---- PlayerEngineHost ----

void Subsystems::ShowNowPlayingLoaded() {
  if (app_.playback.currentSongPresent) return;
  app_.playback.currentSongPresent = true;
  UpdateHeaderButtons();
}

void Subsystems::PublishPaused(bool paused) {
  mivo::PublishPaused(app_.device.Reg(), paused);
  app_.presentation.windowTitle.SetPlaying(!paused);
  ShowWindowTitle(app_.presentation);
}


void Subsystems::PauseAfterOutputFailure() { queue_.PauseMusic(); }
void Subsystems::StopAfterFailures() { queue_.FullStop(); }

void Subsystems::ShowSong(const TagInfo* tags) {
  PublishSong(app_.device.Reg(), tags);
  app_.presentation.windowTitle.SetSong(tags);
  ShowWindowTitle(app_.presentation);
  LoadAlbumArt();
  ShowSongTexts(tags);
}

}  // namespace mivo
