// The hosted player: its creation at start-up, `Play` (the one way a song is loaded), seeking with
// the pending resume seek, and the reactions of the main window to the player's events, which the
// PlayerEventBridge posts as WM_COMMAND messages. Everything here runs on the main thread.
//
// The reactions differ by the device's OS minor version, as the stock player's events did: with 2
// or more the resume seek is applied at Buffering and a song is left at MediaEnded; with 1 the seek
// is applied at the song's first Playing (the stock player raised two, and its second one, 201,
// carried the seek; the player back ends here raise one per start) and a song is left at Stopped
// (204), never within 1501 ms of its start.
//
// A song that fails is left for the next one, but a run of failures as long as the queue stops the
// queue instead of going round it again; when the sound output itself fails, the queue pauses on
// its song and position, and the next play tries the output again.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/Settings.h"
#include "library/TagInfo.h"
#include "library/TagReader.h"
#include "platform/Device.h"
#include "platform/PlayerControl.h"
#include "playback/PlaybackState.h"
#include "playback/PlayerEventBridge.h"

namespace mivo {

// What the engine asks of the rest of the program.
class PlayerEngineHost {
 public:
  virtual ~PlayerEngineHost() = default;
  // With SaveLastSystemVolume, before a song is loaded: remember the system volume and sound type.
  virtual void RecordSystemVolume() = 0;
  // The Now Playing display to its loaded state, with the header buttons of the current screen.
  virtual void ShowNowPlayingLoaded() = 0;
  // The paused state published in `Status`, and the audio device's power requirement.
  virtual void PublishPaused(bool paused) = 0;
  virtual void SetAudioPower(bool on) = 0;
  // The song's tags for the Now Playing screen (null: none, clear the texts); publishes the song
  // and lays out the texts and buttons.
  virtual void ShowSong(const TagInfo* tags) = 0;
  // One text of the player's own metadata ("Title", "Album" or "Artist"), never empty; then the
  // texts are laid out again.
  virtual void ShowItemInfo(std::u16string_view name, std::u16string_view text) = 0;
  virtual void LayOutTexts() = 0;
  // Every second while playing: the shown position changed; the time texts are redrawn when the
  // information overlay shows and the user is not dragging the position.
  virtual void RedrawTimes() = 0;
  // The next song by the repeat and shuffle settings.
  virtual void LoadNorRMusic() = 0;
  // The sound output failed while the queue played: the queue pauses on its song (PauseMusic).
  virtual void PauseAfterOutputFailure() = 0;
  // Every song of the queue failed in a row: the queue stops as at its end (FullStop).
  virtual void StopAfterFailures() = 0;
};

// The engine's part of the program state.
struct PlayerEngineState {
  int osMinor = 2;
  uint32_t playStartTick = 0;
  bool urlChanged = false;
  uint32_t songDuration = 0;  // seconds
  uint32_t shownPosition = 0;  // seconds
  bool seekPending = false;
  uint32_t seekTarget = 0;  // seconds
  // OS minor 1: the seek was started while playing; the Paused notice finishes it.
  bool seekAwaitingPaused = false;
  bool tagsMissing = false;
  // The song loaded last reached Playing; songs that failed before they did, in a row.
  bool songPlayed = false;
  int32_t failuresInARow = 0;
};

using PlayerFactory = std::function<std::unique_ptr<platform::PlayerControl>()>;

class PlayerEngine {
 public:
  PlayerEngine(platform::Device& device, const Settings& settings, PlaybackState& playback, TagReader& tags,
               PlayerEngineHost& host);
  ~PlayerEngine();
  PlayerEngine(const PlayerEngine&) = delete;
  PlayerEngine& operator=(const PlayerEngine&) = delete;

  // Moves the stock player's library database aside, makes the player (once more after restoring
  // the player's skin value when the first attempt fails) and connects its events to the main
  // window. 0 on success, -1 on failure.
  int InitWMP(platform::WindowHandle mainWindow, const PlayerFactory& makePlayer);
  // The settings start-up applies once the player runs: volume, no auto-start, no error dialogs.
  void ApplySettings();

  // Loads a song. 1, or -1 when the player refuses the file (nothing else changes then).
  int Play(std::u16string_view path, int startSeconds, bool startPaused);
  void Seek(uint32_t seconds);
  // Whole seconds, truncated.
  uint32_t CurrentPosition();

  // ---- What the queue and the shell ask of the player ----
  // Start-up: the OS minor version whose event rules apply, and where the resumed song starts.
  void Configure(int osMinor, uint32_t resumeSeconds);
  // Pauses the player and stops the progress timer.
  void Pause();
  // Plays on after a pause.
  void Resume();
  // The progress timer (1034) runs again.
  void StartProgressTimer();
  // Stops the player; the shown position goes back to 0.
  void Stop();
  // The current song again from its start, playing unless `paused`.
  void Restart(bool paused);
  // A seek still waiting (the resume position) is dropped.
  void ClearPendingSeek();
  // Moves the playing song to `seconds` at once.
  void SeekTo(uint32_t seconds);
  // Sets the player's volume (0..100); returns the volume the player reads back (the one given
  // when there is no player).
  uint32_t SetVolume(uint32_t volume);
  // The volume of the player's stream now (it may have been changed outside the program, in the
  // desktop's mixer); `MusicVolume` when there is no player.
  uint32_t Volume();
  void ApplyPendingSeek();
  void ReadPlaylistInformation();

  // A WM_COMMAND from the bridge; false for identifiers that are not the player's.
  bool OnCommand(uint32_t id);
  // The progress timer (1034).
  void OnProgressTimer();

  // Shutdown, in its order: the event connection ("Closing 2"; false when there was none), the
  // player ("Closing 3"), the stock player's database put back.
  bool DisconnectEvents();
  void ClosePlayer();
  void RestoreMediaLibraryDatabase();

  // What the engine keeps of the song, for tests to look at and set up.
  PlayerEngineState& State() { return state_; }

 private:
  bool MakePlayer(const PlayerFactory& makePlayer);
  void ReadSongTags(std::u16string_view path);
  void OnStoppedNotice();
  void OnOutputFailed();
  // The song was left by its end or its failure: the next one, unless every song of the queue
  // failed in a row.
  void MoveOn();

  platform::Device& device_;
  const Settings& settings_;
  PlaybackState& playback_;
  TagReader& tags_;
  PlayerEngineHost& host_;
  platform::WindowHandle mainWindow_ = 0;
  // The bridge outlives the player, whose thread may be calling it until the player is gone.
  std::unique_ptr<PlayerEventBridge> bridge_;
  std::unique_ptr<platform::PlayerControl> player_;
  uint32_t cookie_ = 0;
  PlayerEngineState state_;
};

}  // namespace mivo
