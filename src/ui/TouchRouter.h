// Where a touch goes. Every press, move and release is first turned into layout coordinates
// (MapTouchPoint), then offered in this order:
//   1. a pop-up panel, when one is shown, takes it and nothing else does;
//   2. the list screens (0 to 3, and the folder browser 6): the bottom bar, then the header bar's
//      buttons, then the list (which also takes a press in its header strip: back to the top);
//   3. Now Playing (4): the tab bar while it shows at the bottom, then the screen's own hit areas
//      (NowPlayingScreen); the album flow (5) and About (7): their own (ScreensHost::ScreenPress).
// A press that something can drag sets the pressed flag; moves count only while it is set: the
// volume or seek drag when one runs, else the drag (speeds, the reversal rule) handed to the screen.
// A release decides between a flick and a slow lift (DragTracker::SlowRelease) and hands both to the
// screen; on the list screens the list decides between a tap and a glide. Flick inertia (300, 0.85)
// carries Now Playing, the album flow and the folder list on, one step per redraw tick
// (AdvanceFlick); the library lists glide by their own rule.
#pragma once

#include "ui/LibraryScreens.h"
#include "ui/NowPlayingScreen.h"
#include "ui/ScreensContext.h"
#include "ui/TouchInput.h"

namespace mivo {

class TouchRouter {
 public:
  TouchRouter(ScreensContext& context, LibraryScreens& screens, NowPlayingScreen& nowPlaying)
      : context_(context), screens_(screens), nowPlaying_(nowPlaying) {}

  // The message's coordinates as they came.
  void Press(int x, int y);
  void Move(int x, int y);
  void Release(int x, int y);
  // A mouse wheel turned at (x, y) by `notches` (positive away from the user): the list screens' list
  // glides when the point lies on it; nothing else scrolls by wheel, and nothing while a finger is
  // down or a panel is shown.
  void Wheel(int x, int y, double notches);
  // Timer 1029, after the redraw: the shown list's glide, and a step of the flick inertia.
  void AdvanceFlick();

  // Started by the Now Playing screen's press on its volume bar or its seek knob.
  void StartVolumeDrag(const BarGeometry& bar);
  void StartSeekDrag(const SeekDrag& drag);

  TouchPoint Map(int x, int y) const;

 private:
  bool PressListScreen(TouchPoint p, uint32_t now);
  void PressNowPlaying(TouchPoint p, uint32_t now);
  void ReleaseListScreen(TouchPoint p, uint32_t now, bool slow);
  void StartDrag(TouchPoint p, uint32_t now);
  uint32_t Now() const;

  ScreensContext& context_;
  LibraryScreens& screens_;
  NowPlayingScreen& nowPlaying_;
};

}  // namespace mivo
