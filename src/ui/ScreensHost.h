// What the screens ask of the rest of the program: playing what the user chose, the settings a list
// row changes, the redraw timer, the list worker, and the screens that other parts draw (the pop-up
// panels, Now Playing, the album flow, About). The program implements it where the subsystems are
// connected; tests record the calls.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/ScreenState.h"

namespace mivo {

class CardRenderer;

enum class TouchPhase : uint8_t { Press, Move, Release };

// The pop-up menus a screen opens.
enum class MenuKind : uint8_t {
  Library,       // the library screens' menu: Refresh Library, Set Library, About, Quit, Cancel
  FolderBrowser, // the folder browser's menu: About, Quit, Cancel
  ClearOnTheGo,  // Clear Playlist, Cancel
};

class ScreensHost {
 public:
  virtual ~ScreensHost() = default;

  // ---- Playing what the user chose ----
  // The song rows of a list (special rows left out) become the queue and `start` plays; the Now
  // Playing screen follows.
  virtual void PlaySongList(const std::vector<std::u16string>& songs, std::u16string_view start) = 0;
  // A song of the all-songs list plays, the queue holding every song in library order.
  virtual void PlayLibrarySong(std::u16string_view path) = 0;
  // The album shuffle row: the songs become the queue, album shuffle is set and a random song of
  // them starts its album.
  virtual void ShuffleAlbumsOf(const std::vector<std::u16string>& songs) = 0;
  // Writes `PlayShuffle`.
  virtual void SetShuffleMode(uint8_t mode) = 0;
  // The header's Now Playing button.
  virtual void OpenNowPlaying() = 0;

  // ---- The redraw timer and the list worker ----
  // Something on the screen started moving: the redraw timer runs (it stops itself once all is
  // still).
  virtual void KeepAnimating() = 0;
  // Hands the album folders of the list shown to the list worker and wakes it, unless it is busy.
  virtual void WakeListDrawWorker(std::vector<std::u16string> folders) = 0;
  // The volume dragged on the volume bar (0..100), applied and shown.
  virtual void ApplyDragVolume(int volume) = 0;
  // The volume drag ended: the volume is kept in the settings.
  virtual void FinishVolumeDrag() = 0;
  // The seek knob's drag: the target shown while dragging, and the seek made at release.
  virtual void ShowSeekTarget(uint32_t seconds) = 0;
  virtual void FinishSeek(uint32_t seconds) = 0;

  // ---- The Now Playing screen's buttons ----
  // Play or pause (`PauseMusic`); the previous and the next song (`Prev`, `LoadNorRMusic`).
  virtual void PlayOrPause() = 0;
  virtual void PlayPreviousSong() = 0;
  virtual void PlayNextSong() = 0;
  // The previous (-1) or the next (+1) album (`PrevFolderGroup`, `NextFolderGroup`).
  virtual void PlayNeighbourAlbum(int direction) = 0;
  // The repeat and shuffle buttons: the next mode of each, kept in the settings.
  virtual void CycleRepeatMode() = 0;
  virtual void CycleShuffleMode() = 0;
  // Song `index` of the current album, tapped on the back of the cover.
  virtual void PlayAlbumSong(int index) = 0;
  // The OpenGL ES frame of the cover's card turn; null while OpenGL ES does not draw, and the flat
  // turn is used.
  virtual CardRenderer* CardTurnRenderer() = 0;

  // ---- Pop-up panels (the menu and the notices) ----
  virtual void OpenMenu(MenuKind menu) = 0;
  // True while a panel is shown; it then takes every touch.
  virtual bool PanelShown() const = 0;
  virtual void PanelTouch(TouchPhase phase, int x, int y) = 0;
  virtual void DrawPanel() = 0;
  // The menu's Quit: the program closes as the Talk key closes it (timer 1030).
  virtual void QuitProgram() = 0;

  // ---- The screens other parts draw: the album flow (5), About (7) ----
  // The screen's own hit areas. A press that starts a drag of the screen answers true (the main
  // window then tracks the drag and hands its moves back); `slow` is the flick decision.
  virtual bool ScreenPress(ScreenState screen, int x, int y) = 0;
  virtual void ScreenDrag(ScreenState screen, int x, int y, int deltaX, int deltaY) = 0;
  virtual void ScreenRelease(ScreenState screen, int x, int y, bool slow) = 0;
  // One step of a flick's inertia on that screen (pixels; positive moves the content up).
  virtual void ScreenFlick(ScreenState screen, int step) = 0;
  // Draws the screen into the back buffer (the status bar and the tab bar are drawn over it after).
  virtual void DrawScreen(ScreenState screen) = 0;
  // True while something on that screen moves by itself (fades, marquees, glows, the flow).
  virtual bool ScreenAnimating(ScreenState screen) const = 0;
};

}  // namespace mivo
