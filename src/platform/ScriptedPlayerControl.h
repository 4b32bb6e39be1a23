// A player control for tests and simulated devices. It decodes nothing: a file lasts as long as the
// DurationSource says, and its position moves with the device's clock (a ManualClock in tests), so
// timed behaviour is exact. It follows the play-state sequence of PlayerControl.h, raising each event
// inside the call that causes it or, for what time brings (the end of a song, a delayed opening),
// inside the first call after the clock got there, or Poll.
//
// Tests script it: refuse a URL, make a file fail, delay opening (the file is "buffering"), end the
// song now, fail the sound output, move the volume as a desktop mixer would, give the control
// metadata of its own; Calls() tells what the program asked for.
// For one thread (the program's main thread).
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clock.h"
#include "platform/DeviceFileSystem.h"
#include "platform/PlayerControl.h"

namespace mivo::platform {

class ScriptedPlayerControl final : public PlayerControl {
 public:
  // The clock and the file system must outlive the control. Files missing from the file system
  // fail as the real control's do.
  ScriptedPlayerControl(const Clock& clock, const DeviceFileSystem& files, DurationSource durations);

  // ---- Script ----
  // put_URL answers false for this path (any case).
  void RefuseUrl(std::u16string_view devicePath);
  // Loading this path raises MediaError (then Stopped) when it would have opened.
  void FailMedia(std::u16string_view devicePath);
  // Files take this long on the clock to open: Buffering, and with it Playing, wait until then.
  void SetOpenDelay(uint32_t ms) { openDelayMs_ = ms; }
  // The metadata the control itself reports for this path.
  void SetItemInfo(std::u16string_view devicePath, Media info);
  // The current song ends now (MediaEnded, Stopped), wherever it is.
  void EndMedia();
  // The sound output fails now: OutputError, and the song waits where it is, not playing.
  void FailOutput();
  // The stream's volume changed outside the program (a desktop mixer); no call is recorded.
  void SetMixerVolume(int32_t volume) { volume_ = std::clamp(volume, 0, 100); }
  // Raises what the clock has brought since the last call.
  void Poll() { CatchUp(); }
  // The calls that change something, in order: "put_URL \Music\a.mp3", "play", "pause", "stop",
  // "put_currentPosition 95", "put_volume 40", "close".
  const std::vector<std::string>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }

  // ---- The control ----
  bool put_URL(std::u16string_view url) override;
  std::u16string get_versionInfo() override { return u"Scripted player 1.0"; }
  int32_t get_playState() override;
  Playlist get_currentPlaylist() override;
  void close() override;

  void play() override;
  void pause() override;
  void stop() override;
  double get_currentPosition() override;
  void put_currentPosition(double seconds) override;

  void put_volume(int32_t volume) override;
  int32_t get_volume() override { return volume_; }
  void put_autoStart(bool) override {}
  void put_enableErrorDialogs(bool) override {}

 private:
  void Record(std::string call) { calls_.push_back(std::move(call)); }
  void CatchUp();
  void BeginOpening();
  void FinishOpening();
  void StartPlaying();
  void Finish(bool ended);
  uint64_t PositionMs() const;
  uint64_t DurationMs() const { return static_cast<uint64_t>(durationSeconds_) * 1000; }
  static std::u16string Key(std::u16string_view path);

  const Clock& clock_;
  const DeviceFileSystem& files_;
  DurationSource durations_;
  uint32_t openDelayMs_ = 0;
  std::set<std::u16string> refused_;
  std::set<std::u16string> failing_;
  std::map<std::u16string, Media> itemInfo_;
  std::vector<std::string> calls_;

  std::u16string url_;  // empty: nothing loaded
  int durationSeconds_ = 0;
  bool failed_ = false;
  bool active_ = false;  // opening, open or playing
  bool opened_ = false;
  bool wantPlaying_ = false;
  uint32_t openingSince_ = 0;
  std::optional<uint64_t> seekBeforeOpen_;  // ms
  std::optional<uint64_t> keptAt_;          // ms, after the output failed
  uint64_t positionMs_ = 0;                 // at playingSince_ when playing
  uint32_t playingSince_ = 0;
  int32_t playState_ = kPlayStateUndefined;
  int32_t volume_ = 50;
};

}  // namespace mivo::platform
