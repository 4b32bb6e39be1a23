// What the play queue asks of the rest of the program: the screens that show the queue's song, and
// the album flow. The program implements it where the subsystems are connected; tests record it.
#pragma once

#include <string_view>

namespace mivo {

class QueueHost {
 public:
  virtual ~QueueHost() = default;

  // The Now Playing screen becomes the one shown; the screen shown before is kept as the screen
  // the back action returns to.
  virtual void ShowNowPlaying() = 0;
  // True while the Songs list is the screen shown.
  virtual bool SongsScreenShown() const = 0;
  // The list views mark this song as current (empty: no song).
  virtual void SyncLists(std::u16string_view path) = 0;
  // The Now Playing cover for the current song, loaded again.
  virtual void LoadAlbumArt() = 0;
  // The cover of a song that shuffle chose: turned in from the right (+1) or the left (-1) where the
  // Now Playing screen shows, loaded at once elsewhere.
  virtual void ChangeCover(int direction) = 0;
  // The header buttons after the Now Playing display changed between loaded and stopped.
  virtual void UpdateHeaderButtons() = 0;
  // The repeat and shuffle buttons after a mode change.
  virtual void RedrawPlayModeButtons() = 0;
  // The Now Playing song list after the folder group changed.
  virtual void FolderGroupLayout() = 0;
  // The Now Playing time display and position knob, drawn at once.
  virtual void RedrawTimeDisplay() = 0;
  virtual void RedrawScreen() = 0;
  // Positions the album flow on the current album (AssignAF).
  virtual void AssignAlbumFlow() = 0;
  // Playback started (true) or paused (false): the audio device is powered up or released.
  virtual void SetAudioPower(bool on) = 0;
};

}  // namespace mivo
