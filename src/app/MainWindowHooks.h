// The work of the play queue, the player engine, power, volume, the status watchers, the screens and
// touch that the main window procedure sets off. The procedure decides when (its conditions, timers
// and flags are its own); these do the work. Each hook is empty until its subsystem fills it in at
// start-up wiring; an empty hook does nothing (a query answers false, a volume is taken as given).
// Tests fill single hooks to watch what the procedure asks for and in which order.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

namespace mivo {

struct MainWindowHooks {
  // --- Play queue ---
  // Play or pause, whichever the queue is not doing now (`PauseMusic`).
  std::function<void()> PauseMusic;
  // The next song by the repeat and shuffle settings (`LoadNorRMusic`).
  std::function<void()> LoadNorRMusic;
  // The previous song (`Prev`).
  std::function<void()> Prev;
  // A random song, from the current entry's mark forward (`LoadRandomMusic`).
  std::function<void()> LoadRandomMusic;
  // The previous and the next album (`PrevFolderGroup`, `NextFolderGroup`).
  std::function<void()> PrevFolderGroup;
  std::function<void()> NextFolderGroup;
  // Timer 1041: resumes the last song at its saved position.
  std::function<void()> ResumeLastSong;

  // --- Player engine ---
  // A play-state number (1 to 11) or 201 / 204 posted by the player's event bridge: the engine's
  // reaction, which depends on the OS minor version (pending seek, media information, next song,
  // the progress timer 1034).
  std::function<void(uint32_t command)> PlayerNotice;
  // Timer 1034: reads the playing position into the playback state.
  std::function<void()> ReadPlayingPosition;
  // Moves the playing song to `seconds`.
  std::function<void(uint32_t seconds)> SeekTo;
  // Sets the player's volume (0..100) and returns what the player reads back.
  std::function<uint32_t(uint32_t volume)> SetPlayerVolume;

  // --- Power ---
  // Switches the display panel off or on; keeps the display-off flag and the display-on tick of
  // the main window's state, and timer 1029, in step with it.
  std::function<void(bool on)> SwitchDisplay;
  // Timer 1035 while playing: resets the system's idle timer so that the device stays awake.
  std::function<void()> ResetIdleTimer;
  // Timer 1049: applies the system volume and sound type saved when music last played.
  std::function<void()> ApplySavedSystemVolume;

  // --- Status watchers ---
  // Reads the operator's name (or logo) again and redraws it.
  std::function<void()> ReadOperator;
  // Reads the ringer profile again into its status slot.
  std::function<void()> ReadRingerProfile;

  // --- Sensors and remote controls ---
  // Timer 1045: applies the pending orientation (album flow in or out).
  std::function<void()> ApplyOrientation;
  // Timer 1047: pulses the shake thread's start event.
  std::function<void()> StartShakePolling;
  // Timer 1046: hooks the remote-control windows of the Bluetooth stacks.
  std::function<void()> HookRemoteWindows;

  // --- Screens and touch ---
  // The three touch handlers, with the message's coordinates as they came (they map them).
  std::function<void(int x, int y)> TouchPress;
  std::function<void(int x, int y)> TouchMove;
  std::function<void(int x, int y)> TouchRelease;
  // Timer 1029, after the redraw: one step of the current screen's flick scrolling.
  std::function<void()> AdvanceFlick;
  // The Now Playing time display and position knob, drawn at once.
  std::function<void()> RedrawTimeDisplay;
  // True while the Now Playing information overlay fades in or out.
  std::function<bool()> InfoOverlayFading;
  // Back in front: restarts the clock of each running text animation of the Now Playing screen.
  std::function<void()> RestartTextAnimations;
  // Timer 1040: a step of opening the album flow; the second one is the last.
  std::function<void(bool lastStep)> AlbumFlowOpening;
  // Moves the layout rotation to `code` (the album flow opens or closes on the way).
  std::function<void(uint8_t code)> MoveLayoutRotation;
  // The screen output draws through OpenGL, which ignores the system's display rotation.
  std::function<bool()> OutputUsesOpenGl;
  // The screen output keeps the display upright and turns the layout itself.
  std::function<bool()> OutputKeepsDisplayUpright;
};

// Runs a hook when it is filled in.
template <class Signature, class... Args>
void RunHook(const std::function<Signature>& hook, Args&&... args) {
  if (hook) hook(std::forward<Args>(args)...);
}

// A query hook's answer; an empty one answers false.
inline bool AskHook(const std::function<bool()>& hook) { return hook && hook(); }

}  // namespace mivo
