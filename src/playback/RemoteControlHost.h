// What the remote controls (headset buttons through the plug-ins and the Bluetooth stacks' windows,
// media keys, MPRIS) ask of the rest of the program. The program implements it where the subsystems
// are connected; tests record the calls.
#pragma once

#include <cstdint>

namespace mivo {

class RemoteControlHost {
 public:
  virtual ~RemoteControlHost() = default;

  // The queue's transport: play or pause (whichever it is not doing), next, previous, a random song.
  virtual void PauseMusic() = 0;
  virtual bool MusicPaused() const = 0;
  virtual void LoadNorRMusic() = 0;
  virtual void Prev() = 0;
  virtual void LoadRandomMusic() = 0;
  // Moves the playing song to `seconds`.
  virtual void SeekTo(uint32_t seconds) = 0;
  // The player's volume set to `volume`, or moved by `step`, limited to 0..100 (kept in memory).
  virtual void SetMusicVolumeTo(int volume) = 0;
  virtual void StepMusicVolumeBy(int step) = 0;
  // The volume written to the settings.
  virtual void WriteMusicVolume() = 0;
  // The display rule: a display that the program switched on less than 2500 ms ago goes off again
  // (the button that woke it was meant for the music).
  virtual void RemoteWakeCheck() = 0;
  // Song shuffle on (a new shuffle order when it was off), written to the settings.
  virtual void SwitchSongShuffleOn() = 0;
  // The stock player's window must not cover the player.
  virtual void HideStockPlayer() = 0;
  // The player's window is shown and brought to the front.
  virtual void BringPlayerToFront() = 0;
};

}  // namespace mivo
