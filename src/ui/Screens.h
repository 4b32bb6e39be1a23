// The screens of the program as one piece: the library screens, the touch routing and the redraw of
// whichever screen is shown. The program makes one on its state groups and its hosts; it owns the
// album lists' row reader.
//
// RedrawScreen composes the current screen into the back buffer and presents it: the list screens
// (0 to 3 and 6) draw their list on white under the header bar, the status bar and the bottom bar;
// Now Playing (4) draws its own layers, the status bar and the tab bar among them; the album flow
// (5) and About (7) are drawn by ScreensHost::DrawScreen, with the status bar over them. A shown
// panel is drawn last. On an album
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
#include "ui/ScreensContext.h"
#include "ui/TouchRouter.h"

namespace mivo {

class Screens {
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

  void RedrawScreen();
  bool Moving();

 private:
  void DrawListScreen(Display& display, TextDrawing& drawing);
  void FeedListWorker(ListView& list);
  std::optional<ListId> ShownPictureList() const;

  AlbumRowPictures rowPictures_;
  ScreensContext context_;
  LibraryScreens library_;
  NowPlayingScreen nowPlaying_;
  TouchRouter touch_;
  bool statusBarMoving_ = false;
  uint32_t awaitedRows_ = 0;  // the worker's prepared-row count once it has done the rows handed over
  uint32_t awaitSince_ = 0;
};

}  // namespace mivo
