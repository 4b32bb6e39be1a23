// Which screen the main window shows, and the display and layout rotations that touch points and
// arrow keys are mapped through.
#pragma once

#include <cstdint>

namespace mivo {

enum class ScreenState : uint8_t {
  Playlists = 0,
  Songs = 1,
  Artists = 2,
  Albums = 3,
  NowPlaying = 4,
  AlbumFlow = 5,
  FolderBrowser = 6,
  About = 7,
};

// Rotation codes as the display reports them.
inline constexpr uint8_t kRotationUpright = 0;

struct ScreenAndTouch {
  ScreenState screen = ScreenState::Songs;
  ScreenState previousScreen = ScreenState::Songs;  // where the back actions return to
  uint8_t displayRotation = kRotationUpright;  // D
  uint8_t layoutRotation = kRotationUpright;   // L
  bool infoOverlayShown = false;  // the Now Playing information overlay, kept as LastShowSlide
  bool pressed = false;  // a press hit something that can be dragged; cleared on release
};

}  // namespace mivo
