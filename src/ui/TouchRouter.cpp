/*
 * Routes press, move and release messages to the panel, the bars, the lists and the screens, and
 * keeps the routing state in ScreensState between calls. Press chooses which target owns the
 * gesture by setting barPressed, headerPressed, draggingScreen, volumeDrag or seekDrag, together
 * with the pressed flag. Move and Release then follow that same choice, and Release clears it.
 * Release may also start the shared FlickInertia, which AdvanceFlick steps on each timer tick
 * while no finger is down.
 */
#include "ui/TouchRouter.h"

#include "platform/DebugLog.h"

namespace mivo {

namespace {

bool IsListScreen(ScreenState screen) {
  // Relies on ScreenState numbering the list screens first, up to Albums; FolderBrowser is the one
  // list screen outside that range.
  return static_cast<uint8_t>(screen) <= static_cast<uint8_t>(ScreenState::Albums) ||
         screen == ScreenState::FolderBrowser;
}

}  // namespace

uint32_t TouchRouter::Now() const { return context_.device.Time().TickCount(); }

TouchPoint TouchRouter::Map(int x, int y) const {
  const Display& display = context_.presentation.display;
  return MapTouchPoint(x, y, context_.screen.displayRotation, context_.screen.layoutRotation, display.logicalWidth(),
                       display.logicalHeight());
}

void TouchRouter::StartDrag(TouchPoint p, uint32_t now) {
  ScreensState& state = context_.state();
  context_.screen.pressed = true;
  state.drag.Start(p.x, p.y, now);
  // A new press halts any inertia still running from the last flick.
  state.inertia.Stop();
}

void TouchRouter::StartVolumeDrag(const BarGeometry& bar) {
  context_.state().volumeDrag = bar;
  context_.screen.pressed = true;
}

void TouchRouter::StartSeekDrag(const SeekDrag& drag) {
  context_.state().seekDrag = drag;
  context_.screen.pressed = true;
}

bool TouchRouter::PressListScreen(TouchPoint p, uint32_t now) {
  ScreensState& state = context_.state();
  if (state.header.Press(p.x, p.y)) {
    state.headerPressed = true;
    return true;
  }
  ListView* list = screens_.ShownList();
  // A press the list refuses leaves the pressed flag unset, so Move ignores the finger until the
  // next press.
  if (list == nullptr || !list->TouchDown(p.x, p.y, now)) return false;
  StartDrag(p, now);
  return true;
}

void TouchRouter::PressNowPlaying(TouchPoint p, uint32_t now) {
  const NowPlayingPress press = nowPlaying_.Press(p.x, p.y, now);
  if (press.volume) {
    StartVolumeDrag(*press.volume);
  } else if (press.seek) {
    StartSeekDrag(*press.seek);
  } else if (press.taken) {
    context_.state().draggingScreen = true;
    StartDrag(p, now);
  }
}

void TouchRouter::Press(int x, int y) {
  const TouchPoint p = Map(x, y);
  const uint32_t now = Now();
  ScreensState& state = context_.state();
  ScreensHost& host = context_.host;
  // Routing state from the previous gesture is cleared before anything can claim this one.
  state.barPressed = state.headerPressed = state.draggingScreen = false;
  state.volumeDrag.reset();
  state.seekDrag.reset();
  if (host.PanelShown()) {
    host.PanelTouch(TouchPhase::Press, p.x, p.y);
    // The panel owns the whole gesture; the pressed flag is set so that its moves are forwarded.
    context_.screen.pressed = true;
    host.KeepAnimating();
    return;
  }
  const ScreenState screen = context_.screen.screen;
  const bool withBar = IsListScreen(screen) || (screen == ScreenState::NowPlaying && nowPlaying_.TabBarShown());
  if (withBar && state.bottomBar.Press(p.x, p.y, screens_.UnreactiveTab(), context_.settings.DebugOn != 0)) {
    state.barPressed = true;
  } else if (IsListScreen(screen)) {
    PressListScreen(p, now);
  } else if (screen == ScreenState::NowPlaying) {
    PressNowPlaying(p, now);
  } else if (host.ScreenPress(screen, p.x, p.y) || state.volumeDrag || state.seekDrag) {
    state.draggingScreen = !state.volumeDrag && !state.seekDrag;
    if (state.draggingScreen) StartDrag(p, now);
  }
  host.KeepAnimating();
}

void TouchRouter::Move(int x, int y) {
  if (!context_.screen.pressed) return;
  const TouchPoint p = Map(x, y);
  ScreensState& state = context_.state();
  ScreensHost& host = context_.host;
  if (host.PanelShown()) {
    host.PanelTouch(TouchPhase::Move, p.x, p.y);
    host.KeepAnimating();
    return;
  }
  if (state.volumeDrag) {
    // A point above the bar returns nullopt, so the volume keeps its last value.
    if (const std::optional<int> volume = VolumeForDrag(*state.volumeDrag, p.x, p.y)) host.ApplyDragVolume(*volume);
    host.KeepAnimating();
    return;
  }
  if (state.seekDrag) {
    if (state.seekDrag->Move(p.x, p.y)) host.ShowSeekTarget(state.seekDrag->target());
    host.KeepAnimating();
    return;
  }
  // Steps are measured only here, after the panel and bar drags have returned, so those drags
  // never change the tracker's speeds or gathering.
  const DragTracker::Step step = state.drag.Move(p.x, p.y, Now());
  const ScreenState screen = context_.screen.screen;
  if (IsListScreen(screen)) {
    if (ListView* list = screens_.ShownList()) list->TouchMove(p.x, p.y, step.deltaY, static_cast<int>(step.interval));
  } else if (screen == ScreenState::NowPlaying) {
    nowPlaying_.Drag(p.x, p.y, step.deltaX, step.deltaY);
  } else {
    host.ScreenDrag(screen, p.x, p.y, step.deltaX, step.deltaY);
  }
  host.KeepAnimating();
}

void TouchRouter::ReleaseListScreen(TouchPoint p, uint32_t now, bool slow) {
  ListView* list = screens_.ShownList();
  if (list == nullptr) return;
  const std::optional<ListId> id = screens_.ShownListId();
  const bool folders = id == ListId::Folders;
  std::u16string key;
  // The folder list is carried by the main window's inertia, not by its own glide.
  const int pressedRow = list->pressedRow();
  if (list->TouchUp(p.x, p.y, now, slow || folders, key)) {
    DebugLine(u"Released ML %d %s", pressedRow, key);
    screens_.OnListTap(key, p.x);
    return;
  }
  ScreensState& state = context_.state();
  // A tap was handled above. A flicked folder list starts the shared inertia from the vertical
  // distance and time gathered since the last reversal.
  if (folders && !slow) state.inertia.Start(state.drag.distanceY(), state.drag.timeY());
}

void TouchRouter::Release(int x, int y) {
  const TouchPoint p = Map(x, y);
  const uint32_t now = Now();
  ScreensState& state = context_.state();
  ScreensHost& host = context_.host;
  const bool wasPressed = context_.screen.pressed;
  // The pressed flag is cleared before any branch, so every early return still ends the gesture.
  context_.screen.pressed = false;
  host.KeepAnimating();
  if (host.PanelShown()) {
    host.PanelTouch(TouchPhase::Release, p.x, p.y);
    return;
  }
  if (state.barPressed) {
    state.barPressed = false;
    screens_.ShowTab(state.bottomBar.Release(p.x, p.y));
    return;
  }
  if (state.headerPressed) {
    state.headerPressed = false;
    screens_.OnHeaderButton(state.header.Release(p.x, p.y));
    return;
  }
  if (state.seekDrag) {
    // A press on the bar that never moved leaves the song where it is.
    if (state.seekDrag->moved()) host.FinishSeek(state.seekDrag->target());
    state.seekDrag.reset();
    return;
  }
  if (state.volumeDrag) {
    state.volumeDrag.reset();
    host.FinishVolumeDrag();
    return;
  }
  // When nothing claimed the press, no flick decision is made.
  if (!wasPressed) return;
  const bool slow = state.drag.SlowRelease(now);
  const ScreenState screen = context_.screen.screen;
  if (IsListScreen(screen)) {
    ReleaseListScreen(p, now, slow);
    return;
  }
  if (screen == ScreenState::NowPlaying) {
    nowPlaying_.Release(p.x, p.y, now);
  } else {
    host.ScreenRelease(screen, p.x, p.y, slow);
  }
  // Only a screen that claimed a generic drag gets inertia; the list screens returned above and
  // follow ReleaseListScreen's rule.
  if (state.draggingScreen && !slow) state.inertia.Start(state.drag.distanceY(), state.drag.timeY());
  state.draggingScreen = false;
}

void TouchRouter::Wheel(int x, int y, double notches) {
  // The wheel does nothing mid-gesture or while a panel is up, and only the list screens scroll by
  // it.
  if (context_.screen.pressed || context_.host.PanelShown() || !IsListScreen(context_.screen.screen)) return;
  const TouchPoint p = Map(x, y);
  ListView* list = screens_.ShownList();
  if (list != nullptr && list->Wheel(p.x, p.y, notches)) context_.host.KeepAnimating();
}

void TouchRouter::AdvanceFlick() {
  // The list's own glide ticks every time, even while a finger is down; only the inertia waits for
  // the finger to lift.
  if (ListView* list = screens_.ShownList()) list->Tick();
  ScreensState& state = context_.state();
  if (context_.screen.pressed || !state.inertia.Active()) return;
  const int step = state.inertia.Step();
  if (step == 0) return;
  const ScreenState screen = context_.screen.screen;
  if (screen == ScreenState::FolderBrowser) {
    ListView* list = screens_.ShownList();
    // A false result from Fling, or from Flick below, stops the inertia at once.
    if (list == nullptr || !list->Fling(step)) state.inertia.Stop();
  } else if (screen == ScreenState::NowPlaying) {
    if (!nowPlaying_.Flick(step)) state.inertia.Stop();
  } else if (screen == ScreenState::AlbumFlow) {
    // The album flow's result is not checked, so its inertia runs until a zero step.
    context_.host.ScreenFlick(screen, step);
  } else {
    // Any other screen cancels leftover inertia.
    state.inertia.Stop();
  }
}

}  // namespace mivo
