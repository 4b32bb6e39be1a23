// What the device subsystem (phone calls, the status watchers, power, sensors, volume) asks of the
// rest of the program. The program implements it where the subsystems are connected; tests record
// the calls.
#pragma once

#include <cstdint>
#include <string_view>

namespace mivo {

// What became of an operator's logo picture.
enum class OperatorLogo : uint8_t {
  kLoaded,      // the logo replaces the operator's name
  kAbsent,      // no logo: the name is shown, shortened
  kUnreadable,  // a logo exists but does not load: the whole name is shown
};

class DeviceHost {
 public:
  virtual ~DeviceHost() = default;

  // Play or pause, whichever the queue is not doing now (a headset that went away pauses, the end
  // of a call plays again).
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

  // Gets the player out of the way for a call: the screen output stops and the window is
  // minimised (the user brings it back).
  virtual void MinimizePlayer() = 0;
  // Loads the skin's logo of the operator so named, for the status bar.
  virtual OperatorLogo LoadOperatorLogo(std::u16string_view operatorName) = 0;
  // The status state's operator text (or its logo) and clock text changed: the bar shows them.
  virtual void ShowOperator() = 0;
  virtual void ShowClockText() = 0;
};

}  // namespace mivo
