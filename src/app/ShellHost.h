// What the shell (the main window procedure, start-up and shutdown) asks of the subsystems, and what
// the subsystems ask of each other: the one host of the program. Each subsystem declares what it
// needs in its own interface; this one adds the shell's own needs and joins them, so that one
// object connects everything (Subsystems) and a test can watch any of it by deriving from that.
// Every method is pure: a piece that is not connected is a compile error, never a silent skip.
#pragma once

#include <cstdint>
#include <string>

#include "device/DeviceHost.h"
#include "library/LibraryHost.h"
#include "platform/Threads.h"
#include "platform/WorkerThread.h"
#include "playback/PlayerEngine.h"
#include "playback/QueueHost.h"
#include "playback/RemoteControlHost.h"
#include "ui/ScreensHost.h"
#include "ui/AlbumFlowHost.h"

namespace mivo {

class ShellHost : public LibraryHost,
                  public QueueHost,
                  public PlayerEngineHost,
                  public DeviceHost,
                  public ScreensHost,
                  public RemoteControlHost,
                  public AlbumFlowHost {
 public:
  ~ShellHost() override = default;

  // --- Asked for by several subsystems: one answer for all ---
  void PauseMusic() override = 0;
  bool MusicPaused() const override = 0;
  void LoadNorRMusic() override = 0;

  // --- Start-up, in its order ---
  // Turns the display upright when it is not; false when it cannot be.
  virtual bool SetDisplayUpright() = 0;
  // Reads the status icons (ringer, Bluetooth, Wi-Fi, headset, data connection).
  virtual void ReadSystemStatus() = 0;
  // Creates the hosted player; on failure `error` holds the system's text for it.
  // With SaveLastSystemVolume, while the settings load: keeps the system volume and sound type.
  virtual void PreVolume() = 0;
  virtual bool CreatePlayer(std::u16string& error) = 0;
  virtual bool CreateScreenOutput(std::u16string& error) = 0;
  virtual void CreateLayoutAndFonts() = 0;
  // Loads the skin and reads the signal strength.
  virtual void LoadSkin() = 0;
  virtual bool HasHeaderBar() const = 0;
  virtual void DrawTabCaptions() = 0;
  virtual void DrawHeaderCaptions() = 0;
  virtual void ComputeLayoutPositions() = 0;
  virtual void RefreshClockText() = 0;
  virtual void ReadBatteryAndOperator() = 0;
  virtual void BuildLibraryList() = 0;
  virtual bool CreateTagReader() = 0;
  virtual void QueryDisplayPowerSupport() = 0;
  virtual void EnterUnattendedMode() = 0;
  virtual void ReadSuspendTimeouts() = 0;
  virtual void InitTelephony() = 0;
  // Loads the remote-control plug-ins when a headset is connected (and Bluetooth allows it).
  virtual void StartRemoteControl() = 0;

  // --- WM_CREATE: the worker bodies and the sensors ---
  virtual void AlbumArtWorker(WorkerEvents& events) = 0;
  virtual void ListDrawWorker(WorkerEvents& events) = 0;
  virtual void PowerWatchThread(platform::Event& stop) = 0;
  // On a device with the accelerometer service: orientation notices and the shake thread.
  virtual void StartSensors() = 0;

  // --- Shutdown, in its order ---
  // With SaveLastSystemVolume: store the wave volume and give the saved one back.
  virtual void GiveBackSystemVolume() = 0;
  virtual void RestoreRemoteWindows() = 0;
  // After the shake thread (if it ran) has ended: close the sensor library and the service.
  virtual void StopSensors(bool shakeThreadRan) = 0;
  virtual void ReleaseRemotePlugins() = 0;
  virtual void LeaveUnattendedMode() = 0;
  // Releases the audio device's power requirement; returns the handle that was held (0: none).
  virtual uintptr_t ReleaseAudioPower() = 0;
  virtual void CloseTelephony() = 0;

  // --- The play queue, for the main window's keys, commands and timers ---
  // (PauseMusic and LoadNorRMusic come with the device's and the engine's interfaces.)
  void Prev() override = 0;
  // A random song, from the current entry's mark forward (`LoadRandomMusic`).
  void LoadRandomMusic() override = 0;
  // The previous and the next album (`PrevFolderGroup`, `NextFolderGroup`).
  virtual void PrevFolderGroup() = 0;
  virtual void NextFolderGroup() = 0;
  // Timer 1041: resumes the last song at its saved position.
  virtual void ResumeLastSong() = 0;

  // --- The player engine ---
  // A play-state number (1 to 11) or 201 / 204 posted by the player's event bridge: the engine's
  // reaction, which depends on the OS minor version.
  virtual void PlayerNotice(uint32_t command) = 0;
  // Timer 1034: reads the playing position into the playback state.
  virtual void ReadPlayingPosition() = 0;
  // Moves the playing song to `seconds`.
  void SeekTo(uint32_t seconds) override = 0;

  // --- Power, sensors and remote controls, for the main window's timers ---
  // Timer 1035 while playing: resets the system's idle timer so that the device stays awake.
  virtual void ResetIdleTimer() = 0;
  // Timer 1049: applies the system volume and sound type saved when music last played.
  virtual void ApplySavedSystemVolume() = 0;
  // Timer 1045: applies the pending orientation (album flow in or out).
  virtual void ApplyOrientation() = 0;
  // Timer 1047: pulses the shake thread's start event.
  virtual void StartShakePolling() = 0;
  // Timer 1046: hooks the remote-control windows of the Bluetooth stacks.
  virtual void HookRemoteWindows() = 0;

  // --- Screens and touch ---
  // The three touch handlers, with the message's coordinates as they came (they map them).
  virtual void TouchPress(int x, int y) = 0;
  virtual void TouchMove(int x, int y) = 0;
  virtual void TouchRelease(int x, int y) = 0;
  // A mouse wheel turned by `delta` (platform::kWheelDelta a notch, positive away from the user) at
  // the message's coordinates: the list under the pointer glides.
  virtual void WheelTurned(int x, int y, int delta) = 0;
  // Escape: closes a shown panel, else leaves Now Playing for the screen before it (its back
  // action), else goes up a level of the list shown.
  virtual void GoBack() = 0;
  // Timer 1029, after the redraw: one step of the current screen's flick scrolling.
  virtual void AdvanceFlick() = 0;
  // After that step: whether anything on the screen still moves; timer 1029 stops when nothing does
  // (the clock's timer then redraws the still screen once a second).
  virtual bool ScreenMoving() = 0;
  // True while the Now Playing information overlay fades in or out.
  virtual bool InfoOverlayFading() const = 0;
  // Back in front: restarts the clock of each running text animation of the Now Playing screen.
  virtual void RestartTextAnimations() = 0;
  // Timer 1040: a step of opening the album flow; the second one is the last.
  virtual void AlbumFlowOpening(bool lastStep) = 0;
  // Moves the layout rotation to `code` (the album flow opens or closes on the way).
  virtual void MoveLayoutRotation(uint8_t code) = 0;
  // The screen output draws through OpenGL, which ignores the system's display rotation.
  virtual bool OutputUsesOpenGl() const = 0;
  // The screen output keeps the display upright and turns the layout itself.
  virtual bool OutputKeepsDisplayUpright() const = 0;
};

}  // namespace mivo
