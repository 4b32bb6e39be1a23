// The Now Playing screen's part of the screens state: its layers' fades, the layout it was made for,
// its texts, the song list on the back of the cover, the pictures derived from the cover, the glows
// of its controls and the touch in progress.
#pragma once

#include <cstdint>
#include <string>

#include "pixels/Surface.h"
#include "ui/CardFlip.h"
#include "ui/LayerFade.h"
#include "ui/NowPlayingHits.h"
#include "ui/NowPlayingLayout.h"
#include "ui/NowPlayingSongList.h"
#include "ui/NowPlayingTexts.h"
#include "ui/PressGlow.h"

namespace mivo {

// The layers' steps and maxima (the status bar's fade is the presentation's own).
inline constexpr int kSongBarFadeStep = 8;
inline constexpr int kOverlayFadeStep = 5;
inline constexpr int kOverlayFullLevel = 30;
inline constexpr int kTabBarFadeStep = 8;
inline constexpr int kLayerFullLevel = 32;

struct NowPlayingGlows {
  PressGlow back, handle, previous, playPause, next, repeat, shuffle, seekKnob;
};

struct NowPlayingState {
  LayerFade songBar{kSongBarFadeStep, kLayerFullLevel, 0, true};
  LayerFade overlay{kOverlayFadeStep, kOverlayFullLevel, 0, false};
  // The tab bar takes the bottom of the screen while the song bar (with the control row) is hidden.
  LayerFade tabBar{kTabBarFadeStep, kLayerFullLevel, 0, false};

  // The small-cover layout: the cover turned over, the album's songs on its back.
  bool backShown = false;

  bool laidOut = false;
  NowPlayingPositions positions;
  Surface controlStrip;  // the top-bar gradient one pixel wide, the control row's height

  NowPlayingTexts texts;
  uint32_t shownSeconds = 0;  // the time the overlay shows: the position, or a seek's target

  NowPlayingSongList songList;
  std::u16string songListFolder;  // the album the list was loaded for

  // The cover as last drawn, and what is made from it: its mirror image and its small copy.
  bool pictureMade = false;
  std::u16string shownSong;  // empty: the default cover
  Surface shownPicture;
  Surface reflection;
  Surface smallCover;
  bool ownSmallCover = false;  // the album's own picture, not the default one

  NowPlayingGlows glows;
  NowPlayingControl pressed = NowPlayingControl::None;
  int pressX = 0, pressY = 0;
  uint32_t pressTick = 0;

  CardFlip flip;
};

}  // namespace mivo
