// The work of other subsystems that start-up and shutdown call at fixed points of their order.
// Each hook's default is what the program does while that subsystem is not there yet; the
// subsystems fill the bodies in (SubsystemHooks.cpp), and tests override single hooks to watch the
// order or to make a step fail.
#pragma once

#include <string>

#include "app/Workers.h"
#include "platform/Threads.h"

namespace mivo {

struct AppState;

struct ScreenSize {
  int width = 0;
  int height = 0;
};

class SubsystemHooks {
 public:
  virtual ~SubsystemHooks() = default;

  // --- InitApplication, in its order ---
  // Turns the display upright when it is not; false when it cannot be.
  virtual bool SetDisplayUpright(AppState& app);
  // Reads the status icons (ringer, Bluetooth, Wi-Fi, headset, data connection).
  virtual void ReadSystemStatus(AppState& app);
  // LoadSettings with SaveLastSystemVolume: remember the system's sound type and wave volume.
  virtual void RecordSystemVolume(AppState& app);
  // Creates the hosted player; on failure `error` holds the system's text for it.
  virtual bool CreatePlayer(AppState& app, std::u16string& error);
  virtual void QueryPlayerControls(AppState& app);
  virtual bool CreateScreenOutput(AppState& app, std::u16string& error);
  virtual ScreenSize ScreenOutputSize(AppState& app);
  virtual void CreateLayoutAndFonts(AppState& app);
  // Loads the skin and reads the signal strength.
  virtual void LoadSkin(AppState& app);
  virtual bool HasHeaderBar(const AppState& app);
  virtual void DrawTabCaptions(AppState& app);
  virtual void DrawHeaderCaptions(AppState& app);
  virtual void ComputeLayoutPositions(AppState& app);
  virtual void RefreshClockText(AppState& app);
  virtual void ReadBatteryAndOperator(AppState& app);
  // The library: "mivo.bpt" always, then "mivo.blt" with the play list, or "mivo.plt", or a scan.
  virtual void ReadBrowsePlayList(AppState& app);
  virtual void ReadBrowseList(AppState& app);
  virtual void ReadPlayList(AppState& app);
  virtual void ReadMasterPlayList(AppState& app);
  virtual void ScanLibrary(AppState& app);
  virtual void BuildLibraryList(AppState& app);
  virtual void ApplyPlayerSettings(AppState& app);
  virtual bool CreateTagReader(AppState& app);
  virtual void ReadOnTheGoList(AppState& app);
  virtual void QueryDisplayPowerSupport(AppState& app);
  virtual void EnterUnattendedMode(AppState& app);
  virtual void ReadSuspendTimeouts(AppState& app);
  virtual void InitTelephony(AppState& app);
  // Loads the remote-control plug-ins when a headset is connected (and Bluetooth allows it).
  virtual void StartRemoteControl(AppState& app);

  // --- ShowFirstScreen ---
  // Positions the album flow on the current album (AssignAF).
  virtual void AssignAlbumFlow(AppState& app);
  // Draws the current screen into the back buffer and flips it.
  virtual void RedrawScreen(AppState& app);

  // --- WM_CREATE: the worker bodies and the sensors ---
  virtual void AlbumArtWorker(AppState& app, WorkerEvents& events);
  virtual void ListDrawWorker(AppState& app, WorkerEvents& events);
  virtual void PowerWatchThread(AppState& app, platform::Event& stop);
  // On a device with the accelerometer service: orientation notices and the shake thread.
  virtual void StartSensors(AppState& app);

  // --- CloseApplication, in its order ---
  virtual void SaveLastMusicFile(AppState& app);
  virtual void StopPlayer(AppState& app);
  // With SaveLastSystemVolume: store the wave volume and give the saved one back.
  virtual void GiveBackSystemVolume(AppState& app);
  virtual void ClearNowPlaying(AppState& app);
  virtual void RestoreRemoteWindows(AppState& app);
  // After the shake thread (if it ran) has ended: close the sensor library and the service.
  virtual void StopSensors(AppState& app, bool shakeThreadRan);
  virtual void ReleaseRemotePlugins(AppState& app);
  // Drops the player's event connection; false when there was none.
  virtual bool DisconnectPlayerEvents(AppState& app);
  virtual void ClosePlayer(AppState& app);
  virtual void LeaveUnattendedMode(AppState& app);
  // Releases the audio device's power requirement; returns the handle that was held (0: none).
  virtual uintptr_t ReleaseAudioPower(AppState& app);
  virtual void CloseTelephony(AppState& app);
  virtual void DestroyTagReader(AppState& app);
  // Puts the stock player's library database back (also after a failed start-up).
  virtual void RestoreMediaLibraryDatabase(AppState& app);
  virtual void ReleaseFontsAndScreenOutput(AppState& app);
  virtual void WriteLibraryCaches(AppState& app);
  virtual void SaveM3uPlayList(AppState& app);

  // --- The main window ---
  virtual void StopScreenOutput(AppState& app);
  // Saves the current frame as a PNG; false when there is no frame to save yet.
  virtual bool SaveScreenshot(AppState& app, const std::string& hostPath);
};

}  // namespace mivo
