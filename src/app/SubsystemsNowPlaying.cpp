// The Now Playing screen's side of the subsystems: what the queue and the player engine ask of the
// screen (its texts, times, buttons, song list and cover), and what its buttons ask of the queue.
#include "app/AppState.h"
#include "app/Subsystems.h"

namespace mivo {

namespace {

bool NowPlayingShown(const AppState& app) { return app.screen.screen == ScreenState::NowPlaying; }

}  // namespace

// ---- The texts and the times ----

void Subsystems::ShowSongTexts(const TagInfo* tags) {
  NowPlayingScreen& screen = screens_.nowPlaying();
  screen.ShowSongTexts(tags);
  screen.ShowTime(app_.playback.positionSeconds);
}

void Subsystems::ShowItemInfo(std::u16string_view name, std::u16string_view text) {
  screens_.nowPlaying().ShowItemInfo(name, text);
}

void Subsystems::LayOutTexts() { screens_.nowPlaying().LayOutTexts(); }

// Every second while playing: the times follow the position, unless the finger or the seek keys
// are choosing another one.
void Subsystems::RedrawTimes() {
  if (!app_.screen.infoOverlayShown || app_.presentation.screens.seekDrag || app_.window.seekPending) return;
  screens_.nowPlaying().ShowTime(app_.playback.positionSeconds);
}

void Subsystems::RedrawTimeDisplay() {
  const MainWindowState& window = app_.window;
  screens_.nowPlaying().ShowTime(window.seekPending ? window.seekTarget : app_.playback.positionSeconds);
  if (NowPlayingShown(app_)) RedrawScreen();
}

void Subsystems::ShowSeekTarget(uint32_t seconds) { screens_.nowPlaying().ShowTime(seconds); }

void Subsystems::FinishSeek(uint32_t seconds) {
  app_.playback.positionSeconds = seconds;
  SeekTo(seconds);
  RedrawTimeDisplay();
}

bool Subsystems::InfoOverlayFading() const { return screens_.nowPlaying().InfoOverlayFading(); }

void Subsystems::RestartTextAnimations() { screens_.nowPlaying().RestartTextAnimations(); }

// ---- The buttons, the song list and the cover ----

void Subsystems::RedrawPlayModeButtons() {
  if (NowPlayingShown(app_)) RedrawScreen();
}

void Subsystems::FolderGroupLayout() { screens_.nowPlaying().FolderGroupChanged(); }

void Subsystems::ChangeCover(int direction) {
  LoadAlbumArt();
  screens_.nowPlaying().TurnInCover(direction);
}

// ---- What the screen's buttons ask of the queue ----

void Subsystems::PlayOrPause() { queue_.PauseMusic(); }
void Subsystems::PlayPreviousSong() { queue_.Prev(); }
void Subsystems::PlayNextSong() { queue_.LoadNorRMusic(); }

void Subsystems::PlayNeighbourAlbum(int direction) {
  if (direction < 0) {
    queue_.PrevFolderGroup();
  } else {
    queue_.NextFolderGroup();
  }
}

void Subsystems::CycleRepeatMode() { queue_.CycleRepeat(); }
void Subsystems::CycleShuffleMode() { queue_.CycleShuffle(); }

// The back of the cover lists the stored records of the album, which may name more songs than its
// folder still holds: those rows play nothing.
void Subsystems::PlayAlbumSong(int index) {
  const PlayQueueState& queue = app_.playback.queue;
  if (index < 0 || index >= queue.group.Count()) return;
  if (queue.subListMode) {
    queue_.PlayCurrentAlbumPlayList(index);
  } else {
    queue_.PlayGroupSong(index);
  }
}

}  // namespace mivo
