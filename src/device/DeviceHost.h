// What the device subsystem (phone state, power, sensors, volume) asks of the rest of the program.
// The program implements it where the subsystems are connected; tests record the calls.
#pragma once

#include <cstdint>

namespace mivo {

class DeviceHost {
 public:
  virtual ~DeviceHost() = default;

  // Play or pause, whichever the queue is not doing now (a headset that went away pauses).
  virtual void PauseMusic() = 0;
  virtual bool MusicPaused() const = 0;
  // Sets the player's volume (0..100) and returns what the player reads back.
  virtual uint32_t SetPlayerVolume(uint32_t volume) = 0;
  // The player's volume now, read from its stream (the desktop's mixer may have moved it).
  virtual uint32_t PlayerVolume() = 0;
  // Switches the display panel off or on, keeping the power state's display-off flag and
  // display-on tick, and the redraw timer, in step with it.
  virtual void SwitchDisplay(bool on) = 0;
  // Reads the operator's name (or logo) again and redraws it.
  virtual void ReadOperator() = 0;
  // Reads the ringer profile again into its status slot.
  virtual void ReadRingerProfile() = 0;
};

}  // namespace mivo
