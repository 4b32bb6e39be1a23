// The media player control that the program hands its songs to. The program loads one file at a
// time (a device path), starts, pauses, stops and seeks it, sets its volume, reads position, duration
// and the item's metadata, and learns what the control does through its events: play-state changes,
// media errors and, beyond what the stock control raised, failures of the sound output itself.
//
// Play-state sequence, the same for every back end (the program's reactions rely on it):
// - put_URL always reports Stopped (1) first: whatever was loaded is closed, also when nothing was.
// - The new file is opened at once, playing or not. Once it is open and its duration is known (from
//   the decoder or the DurationSource), the control reports Buffering (6), exactly once per load.
// - After play: Playing (3) when the sound really runs, never before that load's Buffering.
// - pause while playing reports Paused (2); play after that reports Playing (3) again. A load that
//   was never played reports neither: it stays Ready (10) after Buffering.
// - Seeks (put_currentPosition) report nothing; while a seek is under way get_currentPosition gives
//   its target. A seek before the file is open is applied as soon as it is.
// - The end of the media reports MediaEnded (8) and then Stopped (1); play afterwards opens the same
//   file again from its start (Buffering, then Playing).
// - stop reports Stopped (1).
// - A file that cannot be opened or decoded (missing, not music) reports one MediaError, then
//   Stopped (1); later failures of the same load are not reported.
// - When the sound output fails (the sound server went away, the device was unplugged), the control
//   reports OutputError and keeps the file, not playing, at the position it reached: get_playState
//   gives Paused, get_currentPosition that position. play opens the file again there (Buffering,
//   then Playing) and so tries the output again; stop forgets the position (Stopped).
// - close forgets the file and reports nothing.
//
// Events are delivered one at a time and in order, on a thread of the control's own (the real back
// end) or inside the call that caused them (the scripted one). A sink must therefore only post a
// message to the main window and return: it must not call the control, take the program's locks or
// block.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/PlayerEventRelay.h"

namespace mivo::platform {

// The control's play-state numbers. Events carry only Stopped, Paused, Playing, Buffering and
// MediaEnded; get_playState may also answer Undefined (nothing loaded), Transitioning (opening) and
// Ready (open, not played).
enum PlayState : int32_t {
  kPlayStateUndefined = 0,
  kPlayStateStopped = 1,
  kPlayStatePaused = 2,
  kPlayStatePlaying = 3,
  kPlayStateBuffering = 6,
  kPlayStateMediaEnded = 8,
  kPlayStateTransitioning = 9,  // opening a file
  kPlayStateReady = 10,
};

// Seconds of a music file named by its device path, 0 when unknown. The program passes its tag
// reader here: the scripted control takes every duration from it, the real one uses it while the
// decoder does not know the duration yet (MPEG and ADTS streams learn theirs only while playing).
// Called on the thread that calls put_URL.
using DurationSource = std::function<int(std::u16string_view devicePath)>;

// What the control knows of one loaded item.
struct Media {
  double duration = 0;  // seconds; 0 while unknown
  std::u16string title;
  std::u16string album;
  std::u16string artist;

  double get_duration() const { return duration; }
  // "Title", "Album" or "Artist" (any case); empty for other names and for missing tags.
  std::u16string getItemInfo(std::u16string_view name) const;
};

// The current playlist: the one loaded item, or nothing.
struct Playlist {
  bool hasItem = false;
  Media item;

  int32_t get_count() const { return hasItem ? 1 : 0; }
  // Null for an index that is not in the list.
  const Media* get_item(int32_t index) const { return hasItem && index == 0 ? &item : nullptr; }
};

// Transport and position.
class PlayerControls {
 public:
  virtual ~PlayerControls() = default;
  virtual void play() = 0;
  virtual void pause() = 0;
  virtual void stop() = 0;
  // Seconds from the start of the loaded item; 0 when nothing plays.
  virtual double get_currentPosition() = 0;
  virtual void put_currentPosition(double seconds) = 0;
};

// Volume and behaviour settings.
class PlayerSettings {
 public:
  virtual ~PlayerSettings() = default;
  // 0..100, values outside are clamped; the scale sounds even to the ear.
  virtual void put_volume(int32_t volume) = 0;
  virtual int32_t get_volume() = 0;
  // The control never starts on its own and never shows dialogs; these are kept for the record.
  virtual void put_autoStart(bool autoStart) = 0;
  virtual void put_enableErrorDialogs(bool enable) = 0;
};

class PlayerControl : public PlayerControls, public PlayerSettings {
 public:
  // Starts loading a file named by its device path. False for an empty path; a file that is missing
  // or cannot be played is reported by MediaError.
  virtual bool put_URL(std::u16string_view url) = 0;
  virtual PlayerControls& get_controls() { return *this; }
  virtual PlayerSettings& get_settings() { return *this; }
  virtual std::u16string get_versionInfo() = 0;
  virtual int32_t get_playState() = 0;
  virtual Playlist get_currentPlaylist() = 0;
  // Closes the loaded file without reporting; the control can load another one afterwards.
  virtual void close() = 0;

  // Attaches the one event sink; it must stay alive until Unadvise. Returns a non-zero cookie, or 0
  // when a sink is already attached.
  uint32_t Advise(PlayerEventSink& sink) { return relay_.Advise(sink); }
  // Detaches it. When this returns, the sink is not being called and will not be called again.
  void Unadvise(uint32_t cookie) { relay_.Unadvise(cookie); }

 protected:
  PlayerEventRelay& Events() { return relay_; }

 private:
  PlayerEventRelay relay_;
};

}  // namespace mivo::platform
