// The screens of the program as one piece: the library screens, the touch routing and the redraw of
// whichever screen is shown. The program makes one on its state groups and its hosts; it owns the
// album lists' row reader.
//
// RedrawScreen composes the current screen into the back buffer and presents it: the list screens
// (0 to 3 and 6) draw their list on white under the header bar, the status bar and the bottom bar;
// Now Playing (4) draws its own layers, the status bar and the tab bar among them; the album flow
// (5) is drawn by ScreensHost::DrawScreen with the status bar over it; About (7) is white under its
// notice. A shown panel is drawn last. The moves between screens slide (Transition), composing frames
// the same way. On an album
// list the redraw also hands the rows to the list worker (once per showing, while it is idle) and
// reads the rows' pictures again as the worker prepares them.
//
// Moving() tells whether the redraw timer has to keep running: a list that glides, bounces or fades
// its indicator, a scrolling title or a glow, the status bar's fade or a charging battery's pulse,
// flick inertia, the list worker preparing the rows shown, or the other screens' own animations.
#pragma once

#include "ui/AlbumRowPictures.h"
#include "ui/LibraryScreens.h"
#include "ui/NowPlayingScreen.h"
#include "ui/Panels.h"
#include "ui/ScreensContext.h"
#include "ui/TouchRouter.h"
#include "ui/Transition.h"

namespace mivo {

class Screens : private SlideScreens {
 public:
  Screens(ScreenAndTouch& screen, PresentationState& presentation, LibraryState& library, PlaybackState& playback,
          const LanguageStrings& strings, const Settings& settings, platform::Device& device,
          const ListDrawRequest& listDrawRequest, ScreensHost& host, LibraryHost& libraryHost);
  Screens(const Screens&) = delete;
  Screens& operator=(const Screens&) = delete;

  LibraryScreens& library() { return library_; }
  NowPlayingScreen& nowPlaying() { return nowPlaying_; }
  const NowPlayingScreen& nowPlaying() const { return nowPlaying_; }
  TouchRouter& touch() { return touch_; }
  Panels& panels() { return panels_; }
  Transition& transition() { return transition_; }

  // The screens follow the display's size when it turned (lists, bars, panels laid out again).
  void FitToDisplay();
  void RedrawScreen();
  // Timer 1029, after the redraw: the list's glide, the flick inertia and the notice's glide.
  void AdvanceFlick();
  bool Moving();

 private:
  // SlideScreens
  bool ReadyToSlide() const override { return framesShown_; }
  void ComposeScreen() override;
  void DrawFixedBars(Display& display) override;
  void SlideEnded() override { context_.host.KeepAnimating(); }

  void DrawListScreen(Display& display, TextDrawing& drawing);
  void FeedListWorker(ListView& list);
  std::optional<ListId> ShownPictureList() const;

  AlbumRowPictures rowPictures_;
  Transition transition_;
  ScreensContext context_;
  LibraryScreens library_;
  NowPlayingScreen nowPlaying_;
  TouchRouter touch_;
  Panels panels_;
  bool statusBarMoving_ = false;
  bool framesShown_ = false;
  uint32_t awaitedRows_ = 0;  // the worker's prepared-row count once it has done the rows handed over
  uint32_t awaitSince_ = 0;
};

}  // namespace mivo
