// The screens' side of the subsystems: the library screens, touch routing and redraw (ui/Screens),
// the pop-up panels, and what the screens ask of the queue, the settings, the redraw timer, the list
// worker and the shell.
#include "app/AppState.h"
#include "app/Subsystems.h"
#include "common/TimerIds.h"
#include "ui/ListDrawWorker.h"

namespace mivo {

namespace {
constexpr uint32_t kRedrawPeriodMs = 60;
}  // namespace

// ---- Start-up ----

// The list screens show their title and buttons in a header bar under the status bar.
bool Subsystems::HasHeaderBar() const { return true; }
void Subsystems::DrawTabCaptions() { screens_.library().DrawTabCaptions(); }
void Subsystems::DrawHeaderCaptions() { screens_.library().DrawHeaderCaptions(); }
void Subsystems::ComputeLayoutPositions() { screens_.library().ComputeLayoutPositions(); }
void Subsystems::BuildLibraryList() { screens_.library().BuildLibraryList(); }

// ---- Touch and the redraw timer ----

// A touch after the display turned finds the screens laid out for it.
void Subsystems::TouchPress(int x, int y) {
  screens_.FitToDisplay();
  screens_.touch().Press(x, y);
}
void Subsystems::TouchMove(int x, int y) { screens_.touch().Move(x, y); }

void Subsystems::TouchRelease(int x, int y) {
  screens_.touch().Release(x, y);
  RedrawScreen();
}

void Subsystems::WheelTurned(int x, int y, int delta) {
  screens_.touch().Wheel(x, y, static_cast<double>(delta) / platform::kWheelDelta);
}

void Subsystems::GoBack() {
  if (PanelShown()) {
    ClosePanel();
  } else if (app_.screen.screen == ScreenState::NowPlaying) {
    screens_.nowPlaying().PM2Back();
  } else if (!screens_.library().GoUp()) {
    return;
  }
  RedrawScreen();
}

void Subsystems::ClosePanel() { screens_.panels().Cancel(); }

void Subsystems::AdvanceFlick() { screens_.AdvanceFlick(); }
bool Subsystems::ScreenMoving() { return screens_.Moving(); }

void Subsystems::RedrawScreen() { screens_.RedrawScreen(); }

void Subsystems::KeepAnimating() {
  platform::WindowSystem& windows = app_.device.Windows();
  const platform::WindowHandle main = app_.process.mainWindow;
  // Restarting a running timer would postpone its tick while the finger moves.
  if (main != 0 && !windows.IsTimerSet(main, kTimerRedraw)) windows.SetTimer(main, kTimerRedraw, kRedrawPeriodMs);
}

void Subsystems::WakeListDrawWorker(std::vector<std::u16string> folders) {
  if (app_.workers.listDraw.events)
    mivo::WakeListDrawWorker(app_.workers.listDrawRequest, std::move(folders), *app_.workers.listDraw.events);
}

// ---- The lists the library and the queue ask for ----

void Subsystems::ShowSongsList() { screens_.library().ShowSongsList(); }
void Subsystems::FillSongsList() { screens_.library().FillSongsList(); }
void Subsystems::EmptyListViews() { screens_.library().EmptyListViews(); }
void Subsystems::RefillShownList() { screens_.library().RefillShownList(); }
void Subsystems::SyncLists(std::u16string_view path) {
  screens_.library().SyncLists(path);
  KeepAnimating();
}

void Subsystems::UpdateHeaderButtons() {
  screens_.library().UpdateHeaderButtons();
  screens_.nowPlaying().ShowLoadedState();
  KeepAnimating();
}

// ---- Playing what the user chose ----

void Subsystems::PlaySongList(const std::vector<std::u16string>& songs, std::u16string_view start) {
  queue_.LoadListToQueue(songs);
  queue_.SetPlayMusic(start);
}

// The all-songs list plays in the queue's order, which must then be the library's; after a
// sub-list (an album, a playlist) the queue is made the library's songs again first.
void Subsystems::PlayLibrarySong(std::u16string_view path) {
  const PlayQueueState& queue = app_.playback.queue;
  if (queue.subListMode || static_cast<size_t>(queue.Count()) != app_.library.SongCount()) queue_.LoadLibraryToQueue();
  queue_.SetPlayMusic(path);
}

void Subsystems::ShuffleAlbumsOf(const std::vector<std::u16string>& songs) {
  if (songs.empty()) return;
  queue_.LoadListToQueue(songs);
  SetShuffleMode(kShuffleAlbums);
  queue_.SetPlayMusic(songs[app_.device.Time().TickCount() % songs.size()]);
}

void Subsystems::SetShuffleMode(uint8_t mode) {
  app_.settings.PlayShuffle = mode;
  WriteSettingByte(app_.device.Reg(), u"PlayShuffle", mode);
}

void Subsystems::OpenNowPlaying() {
  ShowNowPlaying();
  KeepAnimating();
}

void Subsystems::ApplyDragVolume(int volume) {
  app_.settings.MusicVolume = SetPlayerVolume(static_cast<uint32_t>(volume));
}

void Subsystems::FinishVolumeDrag() { WriteSettingDword(app_.device.Reg(), u"MusicVolume", app_.settings.MusicVolume); }

// The desktop's wait cursor over the window while a scan blocks the main thread.
void Subsystems::ShowWaitCursor(bool waiting) { app_.device.SystemShell().ShowWaitCursor(waiting); }

// ---- The pop-up panels ----

void Subsystems::OpenMenu(MenuKind menu) { screens_.panels().OpenMenu(menu); }
bool Subsystems::PanelShown() const { return app_.presentation.screens.panel != kPanelNone; }
void Subsystems::PanelTouch(TouchPhase phase, int x, int y) { screens_.panels().Touch(phase, x, y); }
void Subsystems::DrawPanel() { screens_.panels().Draw(app_.presentation.display); }

// As the Talk key does it: no drag outlives the close.
void Subsystems::QuitProgram() {
  app_.screen.pressed = false;
  if (app_.process.mainWindow != 0) app_.device.Windows().SetTimer(app_.process.mainWindow, kTimerClose, 0);
}

}  // namespace mivo
