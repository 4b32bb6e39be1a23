// The one place that connects the subsystems: every host interface of the program, implemented by
// calling the subsystem that does the work. It owns the play queue. Its bodies are grouped by area:
// Subsystems.cpp and SubsystemsScreens, -NowPlaying, -Flow, -Phone, -Power and -Remote.cpp.
//
// Tests derive from it to watch or replace single calls.
#pragma once

#include <string>
#include <vector>

#include "app/ShellHost.h"
#include "platform/Telephony.h"
#include "playback/PlayQueue.h"
#include "ui/Screens.h"
#include "ui/AlbumFlow.h"
#include "ui/FlowCardRenderer.h"

namespace mivo {

struct AppState;

// It is also the application the telephony service tells about calls (the line callback).
class Subsystems : public ShellHost, public platform::LineEventSink {
 public:
  explicit Subsystems(AppState& app);
  ~Subsystems() override;
  Subsystems(const Subsystems&) = delete;
  Subsystems& operator=(const Subsystems&) = delete;

  PlayQueue& Queue() { return queue_; }
  Screens& ScreenParts() { return screens_; }

  // --- Start-up ---
  bool SetDisplayUpright() override;
  void ReadSystemStatus() override;
  void PreVolume() override;
  bool CreatePlayer(std::u16string& error) override;
  bool CreateScreenOutput(std::u16string& error) override;
  void CreateLayoutAndFonts() override;
  void LoadSkin() override;
  bool HasHeaderBar() const override;
  void DrawTabCaptions() override;
  void DrawHeaderCaptions() override;
  void ComputeLayoutPositions() override;
  void RefreshClockText() override;
  void ReadBatteryAndOperator() override;
  void BuildLibraryList() override;
  bool CreateTagReader() override;
  void QueryDisplayPowerSupport() override;
  void EnterUnattendedMode() override;
  void ReadSuspendTimeouts() override;
  void InitTelephony() override;
  void StartRemoteControl() override;
  void AlbumArtWorker(WorkerEvents& events) override;
  void ListDrawWorker(WorkerEvents& events) override;
  void PowerWatchThread(platform::Event& stop) override;
  void StartSensors() override;

  // --- Shutdown ---
  void GiveBackSystemVolume() override;
  void RestoreRemoteWindows() override;
  void StopSensors(bool shakeThreadRan) override;
  void ReleaseRemotePlugins() override;
  void LeaveUnattendedMode() override;
  uintptr_t ReleaseAudioPower() override;
  void CloseTelephony() override;

  // --- The play queue ---
  void PauseMusic() override;
  bool MusicPaused() const override;
  void LoadNorRMusic() override;
  void Prev() override;
  void LoadRandomMusic() override;
  void PrevFolderGroup() override;
  void NextFolderGroup() override;
  void ResumeLastSong() override;

  // --- The player engine ---
  void PlayerNotice(uint32_t command) override;
  void ReadPlayingPosition() override;
  void SeekTo(uint32_t seconds) override;
  uint32_t SetPlayerVolume(uint32_t volume) override;
  uint32_t PlayerVolume() override;

  // --- Power, status, sensors and remote controls ---
  void SwitchDisplay(bool on) override;
  void ResetIdleTimer() override;
  void ApplySavedSystemVolume() override;
  void ReadOperator() override;
  void ReadRingerProfile() override;
  void MinimizePlayer() override;
  OperatorLogo LoadOperatorLogo(std::u16string_view operatorName) override;
  void ShowOperator() override;
  void ShowClockText() override;
  void ApplyOrientation() override;
  void StartShakePolling() override;
  void HookRemoteWindows() override;

  // --- Screens and touch ---
  void TouchPress(int x, int y) override;
  void TouchMove(int x, int y) override;
  void TouchRelease(int x, int y) override;
  void WheelTurned(int x, int y, int delta) override;
  void GoBack() override;
  void AdvanceFlick() override;
  bool ScreenMoving() override;
  bool InfoOverlayFading() const override;
  void RestartTextAnimations() override;
  void AlbumFlowOpening(bool lastStep) override;
  void MoveLayoutRotation(uint8_t code) override;
  bool OutputUsesOpenGl() const override;
  bool OutputKeepsDisplayUpright() const override;

  // --- LibraryHost ---
  void FullStop() override;
  void ClearPlayList() override;
  void ShowWaitCursor(bool waiting) override;
  void ShowSongsList() override;
  void FillSongsList() override;
  void EmptyListViews() override;
  void RefillShownList() override;
  void StopAlbumArtWork() override;
  void PrepareDefaultCover(Album& record0) override;

  // --- QueueHost ---
  void ShowNowPlaying() override;
  bool SongsScreenShown() const override;
  void SyncLists(std::u16string_view path) override;
  void LoadAlbumArt() override;
  void ChangeCover(int direction) override;
  void UpdateHeaderButtons() override;
  void RedrawPlayModeButtons() override;
  void FolderGroupLayout() override;
  void RedrawTimeDisplay() override;
  void RedrawScreen() override;
  void AssignAlbumFlow() override;

  // --- ScreensHost ---
  void PlaySongList(const std::vector<std::u16string>& songs, std::u16string_view start) override;
  void PlayLibrarySong(std::u16string_view path) override;
  void ShuffleAlbumsOf(const std::vector<std::u16string>& songs) override;
  void SetShuffleMode(uint8_t mode) override;
  void OpenNowPlaying() override;
  void KeepAnimating() override;
  void WakeListDrawWorker(std::vector<std::u16string> folders) override;
  void ApplyDragVolume(int volume) override;
  void FinishVolumeDrag() override;
  void ShowSeekTarget(uint32_t seconds) override;
  void FinishSeek(uint32_t seconds) override;
  void PlayOrPause() override;
  void PlayPreviousSong() override;
  void PlayNextSong() override;
  void PlayNeighbourAlbum(int direction) override;
  void CycleRepeatMode() override;
  void CycleShuffleMode() override;
  void PlayAlbumSong(int index) override;
  void OpenMenu(MenuKind menu) override;
  bool PanelShown() const override;
  void PanelTouch(TouchPhase phase, int x, int y) override;
  void DrawPanel() override;
  // Takes the shown panel away, as its cancel would.
  void ClosePanel();
  void QuitProgram() override;
  bool ScreenPress(ScreenState screen, int x, int y) override;
  void ScreenDrag(ScreenState screen, int x, int y, int deltaX, int deltaY) override;
  void ScreenRelease(ScreenState screen, int x, int y, bool slow) override;
  void ScreenFlick(ScreenState screen, int step) override;
  void DrawScreen(ScreenState screen) override;
  bool ScreenAnimating(ScreenState screen) const override;

  // --- RemoteControlHost ---
  void SetMusicVolumeTo(int volume) override;
  void StepMusicVolumeBy(int step) override;
  void WriteMusicVolume() override;
  void RemoteWakeCheck() override;
  void SwitchSongShuffleOn() override;
  void HideStockPlayer() override;
  void BringPlayerToFront() override;
  // --- AlbumFlowHost ---
  void CacheAlbumArtNow(int album) override;
  void DrawFlowOverlay() override;
  void StopListTimer() override;
  void StartListTimer() override;
  std::vector<AlbumSongRow> AlbumFlowSongs(int album) override;
  void PlayAlbumFlowSong(int album, size_t row) override;
  // --- ScreensHost: the Now Playing card turn's OpenGL ES frame, the flow's renderer's ---
  CardRenderer* CardTurnRenderer() override;

  // --- The album flow screen (state 5): its redraw and touches (layout coordinates), for the
  // screens' routing ---
  void DrawAlbumFlow();
  bool AlbumFlowPress(int x, int y);
  void AlbumFlowMove(int x, int y);
  void AlbumFlowRelease(int x, int y, bool slow);
  void AlbumFlowFlick(int step);
  bool AlbumFlowAnimating() const;
  // The table index of the playing song's album; 0 when nothing plays or its folder is no album.
  int PlayingAlbum();

  // --- PlayerEngineHost ---
  void RecordSystemVolume() override;
  void ShowNowPlayingLoaded() override;
  void PublishPaused(bool paused) override;
  void SetAudioPower(bool on) override;
  void ShowSong(const TagInfo* tags) override;
  void ShowItemInfo(std::u16string_view name, std::u16string_view text) override;
  void LayOutTexts() override;
  void RedrawTimes() override;
  void PauseAfterOutputFailure() override;
  void StopAfterFailures() override;

  // --- LineEventSink ---
  void OnLineEvent(uint32_t device, uint32_t message, uintptr_t param1, uintptr_t param2, uintptr_t param3) override;

 protected:
  AppState& app_;

 private:
  // Starts the shake thread on its events; timer 1047 lets it poll.
  void StartShakeThread();
  // The song's texts for the Now Playing screen (null: none).
  void ShowSongTexts(const TagInfo* tags);
  // What the album flow draws and moves with.
  AlbumFlowContext FlowContext();
  // Screen state 5 entered from Now Playing (the display turned sideways) and left back to it.
  void EnterAlbumFlow();
  void LeaveAlbumFlow();

  PlayQueue queue_;
  Screens screens_;
  FlowCardRenderer cardRenderer_;
};

}  // namespace mivo
