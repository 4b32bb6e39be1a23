// The album flow's part of the subsystems: screen state 5 entered and left as the layout turns, its
// opening steps, its redraw and touches, and what the flow asks of the library and the queue.
#include "app/AppState.h"
#include "app/Subsystems.h"
#include "common/TimerIds.h"
#include "library/AlbumArt.h"
#include "library/AlbumCache.h"
#include "library/PathHelpers.h"
#include "platform/DebugLog.h"

namespace mivo {

namespace {

// Timer 1040 steps the opening every 45 ms; the list timer 1029 redraws every 60 ms.
constexpr uint32_t kAlbumFlowOpenPeriodMs = 45;
constexpr uint32_t kListTimerPeriodMs = 60;

bool IsSideways(uint8_t rotation) { return rotation == kRotation90 || rotation == kRotation270; }

FlowBarLook SongBarLook(const PresentationState& presentation) {
  const Skin& skin = presentation.skin;
  return {skin.songBarStrip, skin.flowPlay, skin.flowPause, skin.flowInfo, skin.songBar.height};
}

// The bar shows the lines the Now Playing screen shows.
FlowBarSong SongBarSong(const PresentationState& presentation, const PlaybackState& playback) {
  const NowPlayingTexts& texts = presentation.screens.nowPlaying.texts;
  FlowBarSong song;
  for (size_t i = 0; i < kSongLines; ++i) song.lines[i] = texts.lineText(static_cast<SongLine>(i));
  song.paused = playback.paused;
  return song;
}

}  // namespace

AlbumFlowContext Subsystems::FlowContext() {
  PresentationState& presentation = app_.presentation;
  return {presentation.display, app_.library, presentation.layout, presentation.flowGl, app_.device.Time(), *this};
}

int Subsystems::PlayingAlbum() {
  const PlayQueueState& queue = app_.playback.queue;
  if (!queue.HasCurrent()) return 0;
  const std::u16string_view folder = FolderOf(queue.entries[static_cast<size_t>(queue.currentIndex)].path);
  const size_t albums = app_.library.TableAlbumCount();
  for (size_t i = 1; i <= albums; ++i) {
    if (app_.library.AlbumTable[i].folderPath == folder) return static_cast<int>(i);
  }
  return 0;
}

// Timer 1050 or the orientation: the drawing turns with the layout. On Now Playing a turn from
// upright to sideways opens the album flow (unless NoAlbumFlow is set); in the flow a turn back
// upright closes it.
void Subsystems::MoveLayoutRotation(uint8_t code) {
  ScreenAndTouch& screen = app_.screen;
  const uint8_t previous = screen.layoutRotation;
  screen.layoutRotation = code;
  if (ScreenOutput* output = app_.presentation.screenOutput.get()) output->SetRotation(code);
  if (screen.screen == ScreenState::NowPlaying && !IsSideways(previous) && IsSideways(code) &&
      app_.settings.NoAlbumFlow == 0) {
    EnterAlbumFlow();
  } else if (screen.screen == ScreenState::AlbumFlow && !IsSideways(code)) {
    LeaveAlbumFlow();
  } else {
    RedrawScreen();
  }
}

void Subsystems::EnterAlbumFlow() {
  app_.screen.screen = ScreenState::AlbumFlow;
  PresentationState& presentation = app_.presentation;
  const Surface* picture = presentation.nowPlaying.picture.HasPixels() ? &presentation.nowPlaying.picture : nullptr;
  AlbumFlowContext context = FlowContext();
  LayOutFlowSongBar(presentation.albumFlow, context, SongBarLook(presentation));
  OpenAlbumFlowScreen(presentation.albumFlow, context, PlayingAlbum(), picture, presentation.layout.largeCover);
  app_.window.albumFlowOpenSteps = 0;
  app_.device.Windows().SetTimer(app_.process.mainWindow, kTimerAlbumFlowOpen, kAlbumFlowOpenPeriodMs);
}

void Subsystems::LeaveAlbumFlow() {
  app_.workers.albumArtPass.Abort();
  app_.device.Windows().KillTimer(app_.process.mainWindow, kTimerAlbumFlowOpen);
  app_.window.albumFlowOpenSteps = 0;
  CloseAlbumFlowScreen(app_.presentation.albumFlow);
  app_.screen.screen = ScreenState::NowPlaying;
  RedrawScreen();
}

// Timer 1040: the first step fills the art of the centre and its neighbours, both steps show the
// flow.
void Subsystems::AlbumFlowOpening(bool lastStep) {
  if (app_.screen.screen != ScreenState::AlbumFlow) return;
  if (!lastStep) {
    AlbumFlowContext context = FlowContext();
    AlbumFlowOpeningStep(app_.presentation.albumFlow, context);
  }
  RedrawScreen();
}

void Subsystems::DrawAlbumFlow() {
  PresentationState& presentation = app_.presentation;
  if (!presentation.text) return;
  TextDrawing drawing{*presentation.text, presentation.display.pixelFormat()};
  const FlowText text{drawing, presentation.fonts};
  AlbumFlowContext context = FlowContext();
  DrawAlbumFlowScreen(presentation.albumFlow, context, text, PlayingAlbum());
  DrawFlowSongBar(presentation.albumFlow, context, text, SongBarLook(presentation),
                  SongBarSong(presentation, app_.playback));
}

bool Subsystems::AlbumFlowAnimating() const { return app_.presentation.albumFlow.bar.Scrolling(); }

bool Subsystems::AlbumFlowPress(int x, int y) { return FlowPress(app_.presentation.albumFlow, FlowContext(), x, y); }

void Subsystems::AlbumFlowMove(int x, int y) { FlowMove(app_.presentation.albumFlow, FlowContext(), x, y); }

void Subsystems::AlbumFlowRelease(int x, int y, bool slow) {
  AlbumFlowContext context = FlowContext();
  FlowRelease(app_.presentation.albumFlow, context, x, y, slow);
}

void Subsystems::AlbumFlowFlick(int step) { FlowFlick(app_.presentation.albumFlow, FlowContext(), step); }

// ---- AlbumFlowHost ----

void Subsystems::CacheAlbumArtNow(int album) {
  LibraryState& library = app_.library;
  if (album <= 0 || static_cast<size_t>(album) > library.TableAlbumCount() || !app_.playback.tagReader) return;
  PresentationState& presentation = app_.presentation;
  PictureContext pictures{presentation.display, app_.device.Files(), presentation.pictures};
  AlbumArtContext context{app_.device.Files(),
                          *app_.playback.tagReader,
                          pictures,
                          TemporaryPicturePath(app_.process.programFolder, kAlbumFlowPictureFile),
                          app_.workers.albumArtPass.records(),
                          presentation.layout.flowCover,
                          FlowDrawsWithOpenGl(presentation),
                          app_.settings.FastAlbumPic != 0};
  mivo::CacheAlbumArtNow(context, library.AlbumTable[static_cast<size_t>(album)], library.AlbumTable[0]);
}

// The song bar and the status bar over the flow's own frames (moves, the hand-over), as the redraw
// puts them there.
void Subsystems::DrawFlowOverlay() {
  PresentationState& presentation = app_.presentation;
  if (presentation.text) {
    TextDrawing drawing{*presentation.text, presentation.display.pixelFormat()};
    AlbumFlowContext context = FlowContext();
    DrawFlowSongBar(presentation.albumFlow, context, FlowText{drawing, presentation.fonts},
                    SongBarLook(presentation), SongBarSong(presentation, app_.playback));
  }
  DrawStatusBar(presentation.display, presentation.skin, presentation.layout, presentation.statusBar,
                presentation.statusBarFade.level);
}

void Subsystems::StopListTimer() { app_.device.Windows().KillTimer(app_.process.mainWindow, kTimerRedraw); }

void Subsystems::StartListTimer() {
  app_.device.Windows().SetTimer(app_.process.mainWindow, kTimerRedraw, kListTimerPeriodMs);
}

// The Now Playing screen's card turn uses the flow's single-cover frame while OpenGL ES draws.
CardRenderer* Subsystems::CardTurnRenderer() { return cardRenderer_.available() ? &cardRenderer_ : nullptr; }

std::vector<AlbumSongRow> Subsystems::AlbumFlowSongs(int album) {
  LibraryState& library = app_.library;
  if (album <= 0 || static_cast<size_t>(album) > library.TableAlbumCount() || !app_.playback.tagReader) return {};
  return LoadAlbumSongs(library.AlbumTable[static_cast<size_t>(album)], AlbumSongsUse::AlbumFlowBack,
                        app_.device.Files(), *app_.playback.tagReader);
}

// The album's songs become the queue and the chosen one plays; the flow stays on the screen (the
// queue's switch to Now Playing is taken back), since the display is still turned sideways.
void Subsystems::PlayAlbumFlowSong(int album, size_t row) {
  const std::vector<AlbumSongRow> rows = AlbumFlowSongs(album);
  if (row >= rows.size() || rows[row].path.empty()) return;
  std::vector<std::u16string> songs;
  for (const AlbumSongRow& song : rows) {
    if (!song.path.empty()) songs.push_back(song.path);
  }
  ScreenAndTouch& screen = app_.screen;
  const ScreenState shown = screen.screen, previous = screen.previousScreen;
  queue_.LoadListToQueue(songs);
  queue_.SetPlayMusic(rows[row].path);
  screen.screen = shown;
  screen.previousScreen = previous;
}

// ---- The screens that are neither lists nor Now Playing: the album flow ----
// (About is a panel.)
bool Subsystems::ScreenPress(ScreenState screen, int x, int y) {
  return screen == ScreenState::AlbumFlow && AlbumFlowPress(x, y);
}
void Subsystems::ScreenDrag(ScreenState screen, int x, int y, int, int) {
  if (screen == ScreenState::AlbumFlow) AlbumFlowMove(x, y);
}
void Subsystems::ScreenRelease(ScreenState screen, int x, int y, bool slow) {
  if (screen == ScreenState::AlbumFlow) AlbumFlowRelease(x, y, slow);
}
void Subsystems::ScreenFlick(ScreenState screen, int step) {
  if (screen == ScreenState::AlbumFlow) AlbumFlowFlick(step);
}
void Subsystems::DrawScreen(ScreenState screen) {
  if (screen == ScreenState::AlbumFlow) {
    DrawAlbumFlow();
  } else {
    app_.presentation.display.Clear(0);
  }
}
bool Subsystems::ScreenAnimating(ScreenState screen) const {
  return screen == ScreenState::AlbumFlow && AlbumFlowAnimating();
}

}  // namespace mivo
