/*
 * Simulates a media player control on a clock, with no real playback. State moves only inside
 * calls, where CatchUp compares the clock's tick count with when opening or playing began. put_URL
 * and play start an opening that completes openDelayMs_ later, or fails when the path is marked
 * failing or does not exist on the device file system. The position is positionMs_ plus the ticks
 * since playingSince_, capped at the duration, and reaching the duration ends the media. Calls are
 * recorded, and state changes are announced through Events().
 */
#include "platform/ScriptedPlayerControl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/CaseFold.h"
#include "platform/Text.h"

namespace mivo::platform {
namespace {

// With %g, 1.5 gives "1.5" and 90 gives "90".
std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", seconds);
  return text;
}

// Targets beyond a year are a year: every song has ended by then.
uint64_t ToMs(double seconds) {
  constexpr double kYear = 365.0 * 24 * 3600;
  // NaN, infinity, zero and negatives give 0; 1.2345 s gives 1234.5 + 0.5, so 1235 ms.
  return std::isfinite(seconds) && seconds > 0 ? static_cast<uint64_t>(std::min(seconds, kYear) * 1000 + 0.5) : 0;
}

}  // namespace

ScriptedPlayerControl::ScriptedPlayerControl(const Clock& clock, const DeviceFileSystem& files,
                                             DurationSource durations)
    : clock_(clock), files_(files), durations_(std::move(durations)) {}

std::u16string ScriptedPlayerControl::Key(std::u16string_view path) { return text::ToLower(path); }

void ScriptedPlayerControl::RefuseUrl(std::u16string_view devicePath) { refused_.insert(Key(devicePath)); }
void ScriptedPlayerControl::FailMedia(std::u16string_view devicePath) { failing_.insert(Key(devicePath)); }
void ScriptedPlayerControl::SetItemInfo(std::u16string_view devicePath, Media info) {
  itemInfo_[Key(devicePath)] = std::move(info);
}

void ScriptedPlayerControl::EndMedia() {
  // If the clock already ended the media, CatchUp made it inactive and no second end is announced.
  CatchUp();
  if (active_) Finish(true);
}

void ScriptedPlayerControl::FailOutput() {
  CatchUp();
  if (!active_ && !keptAt_) return;
  // The resume point is the live position when open, otherwise a seek set before opening,
  // otherwise an earlier kept position.
  keptAt_ = active_ && opened_ ? PositionMs() : seekBeforeOpen_.value_or(keptAt_.value_or(0));
  active_ = false;
  wantPlaying_ = false;
  playState_ = kPlayStatePaused;
  Events().OutputError();
}

// ---- The control ----

bool ScriptedPlayerControl::put_URL(std::u16string_view url) {
  CatchUp();
  Record("put_URL " + text::ToUtf8(url));
  // A refused URL leaves the current item and state untouched.
  if (url.empty() || refused_.contains(Key(url))) return false;
  active_ = false;
  playState_ = kPlayStateStopped;
  Events().PlayStateChange(kPlayStateStopped);
  url_ = url;
  // A negative duration clamps to 0, as does having no duration source.
  durationSeconds_ = durations_ ? std::max(0, durations_(url)) : 0;
  failed_ = false;
  keptAt_.reset();
  wantPlaying_ = false;
  BeginOpening();
  // With no open delay, opening completes within this call.
  CatchUp();
  return true;
}

int32_t ScriptedPlayerControl::get_playState() {
  CatchUp();
  return playState_;
}

Playlist ScriptedPlayerControl::get_currentPlaylist() {
  CatchUp();
  Playlist playlist;
  if (url_.empty()) return playlist;
  playlist.hasItem = true;
  if (auto info = itemInfo_.find(Key(url_)); info != itemInfo_.end()) playlist.item = info->second;
  // While opening, the duration shows as 0.
  playlist.item.duration = opened_ || !active_ ? durationSeconds_ : 0;
  return playlist;
}

void ScriptedPlayerControl::close() {
  Record("close");
  active_ = false;
  keptAt_.reset();
  url_.clear();
  playState_ = kPlayStateUndefined;
}

void ScriptedPlayerControl::play() {
  CatchUp();
  Record("play");
  if (url_.empty() || failed_) return;
  if (!active_) {
    // After stop or the end: the same file from its start; after the output failed: from there.
    const std::optional<uint64_t> kept = std::exchange(keptAt_, std::nullopt);
    BeginOpening();
    seekBeforeOpen_ = kept;
  }
  wantPlaying_ = true;
  if (opened_) {
    StartPlaying();
  } else {
    // Opening may complete here, and FinishOpening then starts playing because wantPlaying_ is
    // set.
    CatchUp();
  }
}

void ScriptedPlayerControl::pause() {
  CatchUp();
  Record("pause");
  if (!active_ || !wantPlaying_) return;
  // Freezes the position so it stops advancing.
  positionMs_ = PositionMs();
  wantPlaying_ = false;
  // Only a playing item announces Paused.
  if (playState_ == kPlayStatePlaying) {
    playState_ = kPlayStatePaused;
    Events().PlayStateChange(kPlayStatePaused);
  } else if (opened_) {
    playState_ = kPlayStateReady;
  }
}

void ScriptedPlayerControl::stop() {
  CatchUp();
  Record("stop");
  // A stop after the output failed drops the resume position and announces Stopped.
  if (!active_ && keptAt_) {
    keptAt_.reset();
    playState_ = kPlayStateStopped;
    Events().PlayStateChange(kPlayStateStopped);
    return;
  }
  if (!active_) return;
  Finish(false);
}

double ScriptedPlayerControl::get_currentPosition() {
  CatchUp();
  if (!active_) return keptAt_.value_or(0) / 1000.0;
  if (!opened_) return seekBeforeOpen_.value_or(0) / 1000.0;
  return PositionMs() / 1000.0;
}

void ScriptedPlayerControl::put_currentPosition(double seconds) {
  CatchUp();
  Record("put_currentPosition " + Seconds(seconds));
  if (!active_) {
    // Only a resumable item takes the seek; otherwise it is ignored.
    if (keptAt_) keptAt_ = ToMs(seconds);
    return;
  }
  if (!opened_) {
    seekBeforeOpen_ = ToMs(seconds);
    return;
  }
  // Clamped to a known duration; the elapsed count restarts now, so earlier play time is not added
  // again.
  positionMs_ = std::min(ToMs(seconds), DurationMs() > 0 ? DurationMs() : UINT64_MAX);
  playingSince_ = clock_.TickCount();
  // A seek to the end finishes the media at once.
  CatchUp();
}

void ScriptedPlayerControl::put_volume(int32_t volume) {
  Record("put_volume " + std::to_string(volume));
  volume_ = std::clamp(volume, 0, 100);
}

// ---- Time ----

void ScriptedPlayerControl::BeginOpening() {
  active_ = true;
  opened_ = false;
  openingSince_ = clock_.TickCount();
  seekBeforeOpen_.reset();
  positionMs_ = 0;
  playState_ = kPlayStateTransitioning;
}

void ScriptedPlayerControl::CatchUp() {
  // Opening completes before the end check, so a seek set before opening at or past the duration
  // (5000 ms with a 3000 ms duration) ends the media in the same call.
  if (active_ && !opened_ && clock_.TickCount() - openingSince_ >= openDelayMs_) FinishOpening();
  if (active_ && playState_ == kPlayStatePlaying && DurationMs() > 0 && PositionMs() >= DurationMs()) {
    Finish(true);
  }
}

void ScriptedPlayerControl::FinishOpening() {
  // failed_ blocks play until the next put_URL.
  if (failing_.contains(Key(url_)) || !files_.Exists(url_)) {
    failed_ = true;
    active_ = false;
    playState_ = kPlayStateStopped;
    Events().MediaError();
    Events().PlayStateChange(kPlayStateStopped);
    return;
  }
  opened_ = true;
  positionMs_ = seekBeforeOpen_.value_or(0);
  // Ready when not asked to play.
  playState_ = wantPlaying_ ? kPlayStateBuffering : kPlayStateReady;
  Events().PlayStateChange(kPlayStateBuffering);
  if (wantPlaying_) StartPlaying();
}

void ScriptedPlayerControl::StartPlaying() {
  // An item already playing keeps its playingSince_, so elapsed time is not lost.
  if (playState_ == kPlayStatePlaying) return;
  playingSince_ = clock_.TickCount();
  playState_ = kPlayStatePlaying;
  Events().PlayStateChange(kPlayStatePlaying);
}

void ScriptedPlayerControl::Finish(bool ended) {
  active_ = false;
  // The position resets, so the next play starts from the beginning.
  positionMs_ = 0;
  playState_ = kPlayStateStopped;
  if (ended) Events().PlayStateChange(kPlayStateMediaEnded);
  Events().PlayStateChange(kPlayStateStopped);
}

uint64_t ScriptedPlayerControl::PositionMs() const {
  uint64_t position = positionMs_;
  // Ticks count only while playing: 2000 ms with 500 ticks elapsed gives 2500, capped to 2400 when
  // that is the duration.
  if (playState_ == kPlayStatePlaying) position += clock_.TickCount() - playingSince_;
  return DurationMs() > 0 ? std::min(position, DurationMs()) : position;
}

}  // namespace mivo::platform
