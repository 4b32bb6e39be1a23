/*
 * Drives the hosted player for the playback queue. Start-up moves the stock player's library
 * databases aside, then makes the player and connects its events; shutdown disconnects, closes and
 * puts the databases back. Play loads a song, reads its tags and arms the resume seek. The
 * bridge's posted commands reach OnCommand, which applies pending seeks, fills in missing texts
 * and moves on at a song's end by rules chosen by the OS minor version. State shared between loads
 * and reactions lives in state_, and what the rest of the program sees goes to playback_ and
 * through host_.
 */
#include "playback/PlayerEngine.h"

#include <algorithm>
#include <cmath>

#include "platform/DebugLog.h"
#include "common/TimerIds.h"
#include "library/DefaultLibraryRoot.h"

namespace mivo {
namespace {

using platform::kPlayStateBuffering;
using platform::kPlayStateMediaEnded;
using platform::kPlayStatePaused;
using platform::kPlayStatePlaying;

// Period of the position timer, started by StartProgressTimer and by the Playing reaction, and
// killed by Pause and Play.
constexpr uint32_t kProgressPeriodMs = 1000;
// On OS minor 1 a Stopped notice this soon after a load belongs to the load, not to the song's end.
constexpr uint32_t kStoppedGraceMs = 1501;
// Texts of the player's metadata are cut to one less than this, so at most 259 characters.
constexpr size_t kItemInfoCapacity = 260;

constexpr std::u16string_view kStockDatabase = u"\\Application Data\\Microsoft\\Media Player\\XMEMediaLibrary";
constexpr std::u16string_view kMetadataDatabase = u"\\MSMETADATA\\XMEMediaLibrary";

// The stock player's two library databases, without their ".mlb" / ".bak" extension.
std::u16string DatabaseStems(platform::Device& device, int which) {
  // Stem 0 is a fixed path; stem 1 sits under the default library root.
  return which == 0 ? std::u16string(kStockDatabase) : DefaultLibraryRoot(device) + std::u16string(kMetadataDatabase);
}

}  // namespace

PlayerEngine::PlayerEngine(platform::Device& device, const Settings& settings, PlaybackState& playback,
                           TagReader& tags, PlayerEngineHost& host)
    : device_(device), settings_(settings), playback_(playback), tags_(tags), host_(host) {}

// Unadvise needs the player, so it comes before the player is released; the explicit reset also
// frees the player before the bridge it may still be calling.
PlayerEngine::~PlayerEngine() {
  DisconnectEvents();
  player_.reset();
}

// ---- Start-up ----

int PlayerEngine::InitWMP(platform::WindowHandle mainWindow, const PlayerFactory& makePlayer) {
  DebugLine(u"Init WMP");
  mainWindow_ = mainWindow;
  // Each existing ".mlb" becomes ".bak" so the player cannot touch it; RestoreMediaLibraryDatabase
  // renames it back at shutdown.
  for (int which = 0; which < 2; ++which) {
    std::u16string stem = DatabaseStems(device_, which);
    if (device_.Files().Exists(stem + u".mlb")) device_.Files().Move(stem + u".mlb", stem + u".bak");
  }
  DebugLine(u"Init WMP 0");
  // No control class to register or look up: the device chose the player it makes.
  DebugLine(u"Init WMP 1");
  DebugLine(u"Init WMP 2");
  // On failure no bridge is made and nothing is connected, so DisconnectEvents later returns
  // false.
  if (!MakePlayer(makePlayer)) return -1;
  DebugLine(u"Init WMP 3");
  DebugLine(u"Init WMP 4");
  bridge_ = std::make_unique<PlayerEventBridge>(device_.Windows(), mainWindow);
  LogLine(u"WMP %s", player_->get_versionInfo());
  DebugLine(u"Init WMP 5");
  // A cookie of 0 means the connection failed; DisconnectEvents also reads 0 as no connection.
  cookie_ = player_->Advise(*bridge_);
  if (cookie_ == 0) return -1;
  DebugLine(u"Init WMP 7");
  DebugLine(u"Init WMP Finish");
  return 0;
}

bool PlayerEngine::MakePlayer(const PlayerFactory& makePlayer) {
  player_ = makePlayer();
  if (!player_) {
    // The stock player would not start without its skin; put the default one back and try again.
    auto skins = device_.Reg().OpenKey(platform::RegistryRoot::LocalMachine, u"SOFTWARE\\Microsoft\\MediaPlayer\\Skins");
    std::u16string skin;
    if (skins && skins.ReadString(u"DefaultPortraitSkin", skin) == platform::ERROR_SUCCESS) {
      skins.SetString(u"OCXSkin", skin);
      skins.Flush();
    }
    // The second attempt is the last; its result decides success either way.
    player_ = makePlayer();
  }
  return player_ != nullptr;
}

void PlayerEngine::ApplySettings() {
  if (!player_) return;
  player_->get_settings().put_volume(static_cast<int32_t>(settings_.MusicVolume));
  player_->get_settings().put_autoStart(false);
  player_->get_settings().put_enableErrorDialogs(false);
}

// ---- What the queue and the shell ask ----

void PlayerEngine::Configure(int osMinor, uint32_t resumeSeconds) {
  // resumeSeconds only sets the target; a seek runs once Play, given a nonzero start, marks it
  // pending.
  state_.osMinor = osMinor;
  state_.seekTarget = resumeSeconds;
}

void PlayerEngine::Pause() {
  // Killing the timer first keeps the shown position from moving while paused.
  device_.Windows().KillTimer(mainWindow_, kTimerPosition);
  if (player_) player_->get_controls().pause();
}

void PlayerEngine::Resume() {
  if (player_) player_->get_controls().play();
}

void PlayerEngine::StartProgressTimer() { device_.Windows().SetTimer(mainWindow_, kTimerPosition, kProgressPeriodMs); }

void PlayerEngine::Stop() {
  if (!player_) return;
  player_->get_controls().stop();
  state_.shownPosition = 0;
}

void PlayerEngine::Restart(bool paused) {
  if (!player_) return;
  player_->get_controls().stop();
  // Stop then play restarts the song from 0; when `paused`, it stays stopped at 0.
  if (!paused) player_->get_controls().play();
  state_.shownPosition = 0;
}

void PlayerEngine::ClearPendingSeek() {
  state_.seekPending = false;
  state_.seekAwaitingPaused = false;
}

// With OS minor below 2 and the song playing, this only pauses and seeks; the Paused reaction
// plays on and clears the flags.
void PlayerEngine::SeekTo(uint32_t seconds) {
  state_.seekTarget = seconds;
  state_.seekPending = true;
  ApplyPendingSeek();
}

uint32_t PlayerEngine::SetVolume(uint32_t volume) {
  // With no player nothing is stored, and the value given is echoed back.
  if (!player_) return volume;
  player_->get_settings().put_volume(static_cast<int32_t>(volume));
  return Volume();
}

uint32_t PlayerEngine::Volume() {
  if (!player_) return settings_.MusicVolume;
  // A negative read-back is clamped to 0 before the unsigned cast.
  return static_cast<uint32_t>(std::max(player_->get_settings().get_volume(), 0));
}

// ---- Loading and seeking ----

int PlayerEngine::Play(std::u16string_view path, int startSeconds, bool startPaused) {
  DebugLine(u"Play:%s %d P=%d", path, startSeconds, startPaused ? 1 : 0);
  // The timer starts again only when the Playing reaction arrives for the new song.
  device_.Windows().KillTimer(mainWindow_, kTimerPosition);
  if (settings_.SaveLastSystemVolume != 0) host_.RecordSystemVolume();
  if (!player_ || !player_->put_URL(path)) return -1;
  // Only when no song was present before does the display switch to its loaded state.
  if (!playback_.currentSongPresent) {
    host_.ShowNowPlayingLoaded();
    DebugLine(u"UpdateNowPlayingAlpha end");
  }
  // songPlayed stays false until this song reaches Playing; MoveOn counts a failure while it is
  // false.
  state_.songPlayed = false;
  state_.seekAwaitingPaused = false;

  if (!startPaused) player_->get_controls().play();
  playback_.paused = startPaused;
  host_.PublishPaused(startPaused);
  host_.SetAudioPower(!startPaused);

  // For example, a start of 90 shows 90 s at once and marks a seek pending, which runs at
  // Buffering (minor 2 or more) or at the first Playing (minor 1).
  if (startSeconds != 0) {
    state_.shownPosition = static_cast<uint32_t>(startSeconds);
    state_.seekPending = true;
  } else {
    state_.shownPosition = 0;
  }
  playback_.positionSeconds = state_.shownPosition;
  ReadSongTags(path);
  // Read by OnStoppedNotice: the first Stopped after this load is ignored, and later ones only
  // count after the grace time.
  state_.playStartTick = device_.Time().TickCount();
  state_.urlChanged = true;
  return 1;
}

void PlayerEngine::ReadSongTags(std::u16string_view path) {
  TagInfo tags;
  bool opened = tags_.Open(path);
  // An unopened file gets duration 0; ReadPlaylistInformation may fill it in later from the
  // player.
  state_.songDuration = opened ? static_cast<uint32_t>(tags_.DurationSeconds()) : 0;
  bool found = opened && tags_.ReadTags(tags, false, u"");
  // Close runs even when Open failed.
  tags_.Close();
  playback_.durationSeconds = state_.songDuration;
  // Set or cleared per song: a flag left from an untagged song would let the player's texts
  // overwrite the next song's own tags.
  state_.tagsMissing = !found;
  host_.ShowSong(found ? &tags : nullptr);
}

void PlayerEngine::Seek(uint32_t seconds) {
  if (!player_) return;
  DebugLine(u"playState %d %d", player_->get_playState(), seconds);
  player_->get_controls().put_currentPosition(seconds);
}

uint32_t PlayerEngine::CurrentPosition() {
  if (!player_) return 0;
  double seconds = player_->get_controls().get_currentPosition();
  // NaN, infinity and values at or below 0 give 0; 12.9 gives 12.
  return std::isfinite(seconds) && seconds > 0 ? static_cast<uint32_t>(seconds) : 0;
}

void PlayerEngine::ApplyPendingSeek() {
  if (!state_.seekPending || !player_) return;
  // While paused, the seek is done at once; with minor 2 or more the seek stays pending
  // afterwards.
  if (playback_.paused) {
    Seek(state_.seekTarget);
    if (state_.osMinor < 2) state_.seekPending = false;
    return;
  }
  if (state_.osMinor < 2) {
    // The Paused reaction plays on; until then a second request would only seek again.
    if (state_.seekAwaitingPaused) return;
    state_.seekAwaitingPaused = true;
  }
  // A seek while playing is done paused. With minor 2 or more, playing resumes here and the seek
  // is finished; with minor 1, the Paused reaction resumes it.
  player_->get_controls().pause();
  Seek(state_.seekTarget);
  if (state_.osMinor < 2) return;
  player_->get_controls().play();
  state_.seekPending = false;
}

void PlayerEngine::ReadPlaylistInformation() {
  if (!player_) return;
  platform::Playlist playlist = player_->get_currentPlaylist();
  DebugLine(u"PlayList: %d %d", playlist.get_count(), state_.seekPending ? 1 : 0);
  // Only the first item of the current playlist is read; with no item, nothing changes.
  const platform::Media* item = playlist.get_item(0);
  if (item == nullptr) return;
  double duration = item->get_duration();
  // A player that does not know the duration yet must not wipe out the tag reader's.
  if (std::isfinite(duration) && duration >= 1) {
    state_.songDuration = static_cast<uint32_t>(duration);
    playback_.durationSeconds = state_.songDuration;
  }
  // The player's texts are used only for a song whose tags were not found, and only once per song,
  // since the flag is cleared below.
  if (!state_.tagsMissing) return;
  for (std::u16string_view name : {u"Title", u"Album", u"Artist"}) {
    std::u16string text = item->getItemInfo(name).substr(0, kItemInfoCapacity - 1);
    if (!text.empty()) host_.ShowItemInfo(name, text);
  }
  // Laid out once, after all three texts are in.
  host_.LayOutTexts();
  state_.tagsMissing = false;
}

// ---- Reactions ----

bool PlayerEngine::OnCommand(uint32_t id) {
  const bool windowsMobile5 = state_.osMinor < 2;
  switch (id) {
    case kPlayStatePaused:
      // With minor 1 the Paused notice finishes a seek started while playing: playing resumes
      // unless the user paused meanwhile.
      if (windowsMobile5) {
        ReadPlaylistInformation();
        if (state_.seekPending) {
          if (!playback_.paused && player_) player_->get_controls().play();
          state_.seekPending = false;
          state_.seekAwaitingPaused = false;
        }
      }
      return true;
    case kPlayStatePlaying:
      state_.songPlayed = true;
      // A song that reached Playing ends the run of failures; the timer starts only when the user
      // has not paused.
      state_.failuresInARow = 0;
      if (!playback_.paused) device_.Windows().SetTimer(mainWindow_, kTimerPosition, kProgressPeriodMs);
      if (windowsMobile5) ApplyPendingSeek();
      return true;
    case kPlayStateBuffering:
      if (!windowsMobile5) {
        ApplyPendingSeek();
        ReadPlaylistInformation();
      }
      return true;
    case kPlayStateMediaEnded:
      // The bridge also posts MediaError as MediaEnded, so a failing song is left here as well.
      if (!windowsMobile5 && !playback_.paused) MoveOn();
      return true;
    case kCommandFirstPlaying:
      if (windowsMobile5) ApplyPendingSeek();
      return true;
    case kCommandPlayerStopped:
      if (windowsMobile5) OnStoppedNotice();
      return true;
    case kCommandOutputFailed:
      OnOutputFailed();
      return true;
    // False lets the caller handle WM_COMMAND identifiers that are not the player's.
    default:
      return false;
  }
}

void PlayerEngine::OnStoppedNotice() {
  // The first Stopped after each load belongs to the load and is ignored.
  if (state_.urlChanged) {
    state_.urlChanged = false;
    return;
  }
  // Unsigned subtraction keeps the elapsed time correct across a wrap of the tick count; for
  // example, 2000 minus 600 gives 1400, under the grace time, so the notice is ignored.
  uint32_t sinceStart = device_.Time().TickCount() - state_.playStartTick;
  if (sinceStart >= kStoppedGraceMs && !playback_.paused) MoveOn();
}

void PlayerEngine::MoveOn() {
  // Only a song that never reached Playing counts as failed.
  if (!state_.songPlayed) ++state_.failuresInARow;
  const int32_t songs = playback_.queue.Count();
  // For example, with 3 songs queued, a third failed load in a row stops the queue. An empty queue
  // never stops here.
  if (songs > 0 && state_.failuresInARow >= songs) {
    // Every song failed once in a row: going round again would only fail again, for ever.
    LogLine(u"No song of %d could be played: stopped", songs);
    // Reset so a later start counts failures from zero again.
    state_.failuresInARow = 0;
    host_.StopAfterFailures();
    return;
  }
  host_.LoadNorRMusic();
}

void PlayerEngine::OnOutputFailed() {
  // The song is not at fault: it stays, paused where it was, and the next play tries again.
  state_.shownPosition = CurrentPosition();
  playback_.positionSeconds = state_.shownPosition;
  LogLine(u"Sound output failed at %d s", state_.shownPosition);
  if (!playback_.paused) host_.PauseAfterOutputFailure();
}

void PlayerEngine::OnProgressTimer() {
  state_.shownPosition = CurrentPosition();
  playback_.positionSeconds = state_.shownPosition;
  host_.RedrawTimes();
}

// ---- Shutdown ----

bool PlayerEngine::DisconnectEvents() {
  // Returns false with no player or no connection, so the destructor does nothing after an
  // explicit shutdown.
  if (!player_ || cookie_ == 0) return false;
  player_->Unadvise(cookie_);
  cookie_ = 0;
  return true;
}

void PlayerEngine::ClosePlayer() {
  if (!player_) return;
  // After this, player_ is null, so DisconnectEvents and the other player calls do nothing.
  player_->close();
  player_.reset();
}

void PlayerEngine::RestoreMediaLibraryDatabase() {
  for (int which = 0; which < 2; ++which) {
    std::u16string stem = DatabaseStems(device_, which);
    // When the stock player made a new database meanwhile, the old one stays as ".bak" rather
    // than being lost.
    if (device_.Files().Exists(stem + u".bak")) device_.Files().Move(stem + u".bak", stem + u".mlb");
  }
}

}  // namespace mivo
