// The real player control: GStreamer's playbin, audio only, from device paths. One thread of the
// control's own serves the pipeline's bus (no GLib main loop) and delivers the events on it, in the
// order and with the meaning PlayerControl.h describes.
//
// How the GStreamer pipeline is driven, and why:
// - Stopping, ending and loading take the pipeline to READY, never NULL, because going to NULL
//   flushes the bus and would drop the events waiting in it. Every such change opens a new
//   "generation" and puts a marker in the bus; the bus thread ignores pipeline messages that came
//   before the current generation's marker, so nothing of a previous file is reported for the next.
// - Events that follow a call (Stopped on load and stop, Paused) go through the bus too, so that
//   every event is delivered in order by one thread.
// - MPEG and ADTS streams know their duration only some frames into playing; until then the
//   DurationSource gives it, so Buffering need not wait for sound. Without either, Buffering waits
//   for the decoder, at most two seconds after the file opened.
#pragma once

#include <gst/gst.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/DeviceFileSystem.h"
#include "platform/Diagnostics.h"
#include "platform/GstAudioSink.h"
#include "platform/GstHandles.h"
#include "platform/PlayerControl.h"

namespace mivo::platform {

class GstPlayerControl final : public PlayerControl {
 public:
  // Empty with `error` set when GStreamer or its playbin is not available. The file system and the
  // diagnostics must outlive the control.
  static std::unique_ptr<GstPlayerControl> Create(const DeviceFileSystem& files, Diagnostics& diagnostics,
                                                  DurationSource durations, AudioOutput output, std::string& error);
  ~GstPlayerControl() override;
  GstPlayerControl(const GstPlayerControl&) = delete;
  GstPlayerControl& operator=(const GstPlayerControl&) = delete;

  // The factory of the audio sink chosen at start ("fakesink" where no sound device answered).
  const std::string& SinkName() const { return sinkName_; }

  bool put_URL(std::u16string_view url) override;
  std::u16string get_versionInfo() override;
  int32_t get_playState() override;
  Playlist get_currentPlaylist() override;
  void close() override;

  void play() override;
  void pause() override;
  void stop() override;
  double get_currentPosition() override;
  void put_currentPosition(double seconds) override;

  void put_volume(int32_t volume) override;
  int32_t get_volume() override;
  void put_autoStart(bool) override {}
  void put_enableErrorDialogs(bool) override {}

 private:
  using SteadyTime = std::chrono::steady_clock::time_point;

  // What the control knows of the file being played; reset by every put_URL.
  struct Load {
    std::string uri;  // empty: nothing loaded
    std::u16string devicePath;
    bool failed = false;  // play does not try a file again that failed; put_URL may
    int fallbackSeconds = 0;
    double decoderSeconds = 0;
    std::u16string title, album, artist;
  };
  // The state of one generation: one attempt at opening the loaded file.
  struct Opening {
    bool active = false;  // the pipeline is meant to be PAUSED or PLAYING
    bool wantPlaying = false;
    bool opened = false;  // prerolled once
    SteadyTime openedAt{};
    bool bufferingReported = false;
    bool seekDeferred = false;  // asked for before the file was open
    bool seekInFlight = false;  // until the pipeline settles after the seek
    double seekTarget = 0;
    double lastPosition = 0;
  };

  GstPlayerControl(const DeviceFileSystem& files, Diagnostics& diagnostics, DurationSource durations);
  bool Build(AudioOutput output, std::string& error);

  // With mutex_ held.
  void StartGeneration();
  void Open(bool playing);
  void FailLoad();
  void Seek();
  void PostReport(int32_t state);
  void PostError();
  void RefreshDuration();
  double KnownDuration() const;
  bool IsSettledIn(GstState state) const;

  // The bus thread.
  void ServeBus();
  std::chrono::milliseconds WaitLimit() const;
  void Handle(GstMessage& message);
  void HandleApplication(GstMessage& message);
  void HandleTags(GstMessage& message);
  void HandleEnd();
  void HandleError(GstMessage& message);
  void Advance();

  const DeviceFileSystem& files_;
  Diagnostics& diagnostics_;
  DurationSource durations_;
  std::string sinkName_;
  GstObjectPtr<GstElement> playbin_;
  GstObjectPtr<GstBus> bus_;

  std::mutex mutex_;
  Load load_;
  Opening opening_;
  int32_t playState_ = kPlayStateUndefined;
  int32_t volume_ = 50;
  uint64_t generation_ = 0;
  uint64_t busGeneration_ = 0;  // the generation whose marker the bus thread saw last
  int pendingReports_ = 0;      // reports posted to the bus and not delivered yet

  std::atomic<bool> quit_{false};
  std::thread busThread_;
};

}  // namespace mivo::platform
