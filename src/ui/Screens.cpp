/*
 * Composes the current screen into the display's back buffer and presents it, and tells the redraw
 * timer whether anything still moves. RedrawScreen lays the screens out for the display, composes
 * through ComposeScreen and presents; the slide transition calls the same ComposeScreen and
 * DrawFixedBars. On the album lists, FeedListWorker hands the rows' folders to the list worker and
 * asks the list to read its pictures again as the worker's prepared-row count grows. Moving keeps
 * the timer alive until that count reaches what the last hand-over awaits, or five seconds after
 * it.
 */
#include "ui/Screens.h"

#include "pixels/Blit.h"
#include "pixels/Fills.h"
#include "ui/StatusBar.h"

namespace mivo {

namespace {

constexpr uint8_t kWhiteByte = 0xFF;
constexpr int kHintMargin = 6;  // units
// How long the redraw timer waits for a woken list worker to report its rows.
constexpr uint32_t kWorkerAwaitMs = 5000;

// The screens numbered up to Albums, plus the folder browser, show a list.
bool IsListScreen(ScreenState screen) {
  return static_cast<uint8_t>(screen) <= static_cast<uint8_t>(ScreenState::Albums) ||
         screen == ScreenState::FolderBrowser;
}

}  // namespace

// Members are built in declaration order: rowPictures_ and transition_ exist before context_
// stores their addresses, and context_ before the components that take it, so the declarations
// must keep this order.
Screens::Screens(ScreenAndTouch& screen, PresentationState& presentation, LibraryState& library,
                 PlaybackState& playback, const LanguageStrings& strings, const Settings& settings,
                 platform::Device& device, const ListDrawRequest& listDrawRequest, ScreensHost& host,
                 LibraryHost& libraryHost)
    : rowPictures_(device.Files()),
      transition_(*this, presentation.display, device.Time(), presentation.layout),
      context_{screen, presentation, library, playback, strings, settings, device, listDrawRequest, host,
               libraryHost, &rowPictures_, &transition_},
      library_(context_),
      nowPlaying_(context_, library_),
      touch_(context_, library_, nowPlaying_),
      panels_(context_, library_) {}

// Only the two album lists have row pictures for the worker to prepare; every other list, or none,
// gives nullopt.
std::optional<ListId> Screens::ShownPictureList() const {
  const std::optional<ListId> id = library_.ShownListId();
  return id == ListId::Albums || id == ListId::ArtistAlbums ? id : std::nullopt;
}

// Hands over at most once per list id while the worker is idle; handedToWorker holds the id until
// it is set to another.
void Screens::FeedListWorker(ListView& list) {
  const std::optional<ListId> id = ShownPictureList();
  if (!id) return;
  ScreensState& state = context_.state();
  const ListDrawRequest& request = context_.listDrawRequest;
  if (!request.busy.load() && state.handedToWorker != id) {
    std::vector<std::u16string> folders = list.NormalRowKeys();
    // The count the worker's counter reaches once these rows are done: 40 prepared and 12 folders
    // awaits 52.
    awaitedRows_ = request.preparedRows.load() + static_cast<uint32_t>(folders.size());
    awaitSince_ = context_.device.Time().TickCount();
    context_.host.WakeListDrawWorker(std::move(folders));
    state.handedToWorker = id;
  }
  const uint32_t prepared = request.preparedRows.load();
  // Any growth of the counter makes the list try its missing pictures again.
  if (prepared != state.workerRowsSeen) {
    state.workerRowsSeen = prepared;
    list.RetryPictures();
  }
}

// The top bar is filled after the list so that rows scrolled under it are covered, then the header
// is drawn on it.
void Screens::DrawListScreen(Display& display, TextDrawing& drawing) {
  PresentationState& p = context_.presentation;
  ScreensState& state = context_.state();
  const Layout& layout = p.layout;
  display.Clear(kWhiteByte);
  if (ListView* list = library_.ShownList()) {
    FeedListWorker(*list);
    list->Draw(display, drawing);
  }
  if (context_.screen.screen == ScreenState::FolderBrowser && state.folderHint.HasPixels()) {
    // The hint sits one margin in from the left and half a margin below the header.
    Blit(display, state.folderHint, layout.Scaled(kHintMargin), state.header.bottom() + layout.Scaled(kHintMargin) / 2,
         0, 0, 0, 0, SRCCOPY, kOpaque);
  }
  FillColourRect(display, 0, 0, 0, display.logicalWidth(), layout.topBarHeight, kOpaque);
  state.header.DrawHeader(display);
  state.header.Tick(context_.device.Time().TickCount());
}

void Screens::ComposeScreen() {
  PresentationState& p = context_.presentation;
  Display& display = p.display;
  TextDrawing drawing{*p.text, display.pixelFormat()};
  const ScreenState screen = context_.screen.screen;
  // Advanced before drawing, and kept so that Moving reports a status bar fade still running.
  statusBarMoving_ = AdvanceStatusBar(p.statusBarFade, p.statusBar);
  if (IsListScreen(screen)) {
    DrawListScreen(display, drawing);
  } else if (screen == ScreenState::NowPlaying) {
    nowPlaying_.Draw(0);  // with its own status bar and tab bar
  } else if (screen == ScreenState::About) {
    display.Clear(kWhiteByte);
    FillColourRect(display, 0, 0, 0, display.logicalWidth(), p.layout.topBarHeight, kOpaque);
  } else {
    context_.host.DrawScreen(screen);
  }
  // Now Playing draws its own status bar and tab bar, so the fixed bars are skipped there.
  if (screen != ScreenState::NowPlaying) DrawFixedBars(display);
  // A shown panel is drawn over everything else.
  if (context_.host.PanelShown()) context_.host.DrawPanel();
}

void Screens::DrawFixedBars(Display& display) {
  PresentationState& p = context_.presentation;
  ScreensState& state = context_.state();
  const ScreenState screen = context_.screen.screen;
  DrawStatusBar(display, p.skin, p.layout, p.statusBar, p.statusBarFade.level);
  // The bottom bar belongs only to the list screens and Now Playing; the album flow and About get
  // the status bar alone.
  if (IsListScreen(screen) || screen == ScreenState::NowPlaying) {
    state.bottomBar.Draw(display, p.skin.menuStrip, state.tabCaptions, library_.SelectedTab(), p.skin.blue.colour,
                         kOpaque);
  }
}

void Screens::FitToDisplay() {
  if (library_.FollowDisplaySize()) panels_.FollowDisplaySize();
}

void Screens::RedrawScreen() {
  PresentationState& p = context_.presentation;
  // Nothing is drawn before the display has pixels and the text drawer exists.
  if (p.display.pixelCount() == 0 || !p.text) return;
  FitToDisplay();
  ComposeScreen();
  p.display.Present();
  // Slides wait for this flag, so no slide starts before a first frame has been shown.
  framesShown_ = true;
  context_.state().bottomBar.Tick();
}

void Screens::AdvanceFlick() {
  touch_.AdvanceFlick();
  panels_.Tick();
}

bool Screens::Moving() {
  PresentationState& p = context_.presentation;
  const ScreensState& state = context_.state();
  const ScreenState screen = context_.screen.screen;
  if (statusBarMoving_ || StatusBarCharging(p.statusBar) || state.inertia.Active() || state.bottomBar.Moving() ||
      panels_.Moving())
    return true;
  if (screen == ScreenState::NowPlaying) return nowPlaying_.Animating();
  if (context_.host.ScreenAnimating(screen)) return true;
  if (!IsListScreen(screen)) return false;
  if (state.header.Moving()) return true;
  const ListView* list = library_.ShownList();
  if (list && list->Moving()) return true;
  const ListDrawRequest& request = context_.listDrawRequest;
  // Only the album lists wait on the worker.
  if (!ShownPictureList()) return false;
  const uint32_t prepared = request.preparedRows.load();
  // The worker may not have started its pass yet when the redraw asks: its rows are awaited for a
  // while after the wake, not only while it says it is busy.
  const bool awaited = static_cast<int32_t>(awaitedRows_ - prepared) > 0 &&
                       context_.device.Time().TickCount() - awaitSince_ < kWorkerAwaitMs;
  return request.busy.load() || prepared != state.workerRowsSeen || awaited;
}

}  // namespace mivo
