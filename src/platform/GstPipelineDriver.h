// The real player's playbin, driven by one thread of its own. The control's calls only queue a
// request and return; the thread carries the requests out in order, learns from the pipeline's bus
// what the pipeline does, and raises the control's events in the order and with the meaning that
// PlayerControl.h describes. What a call must answer at once (the play state, the loaded item, where
// a seek goes) the thread keeps in a view that the calls read.
//
// How the pipeline is driven, and why:
// - No lock of ours is held across a GStreamer call that can wait for a streaming thread (a state
//   change, a seek, a query): the request queue and the view are locked only to copy values in and
//   out. A streaming thread that posts a message takes the queue's lock for one push, nothing else,
//   so it can never wait for a thread that waits for it.
// - Loading, stopping, failing and ending take the pipeline to NULL: that stops every streaming
//   thread of the file before anything else happens, and playbin lets go of the file's elements.
//   Each message is tagged with the pipeline's epoch (how many times it went to NULL) when it was
//   posted; messages of an earlier epoch belong to a file or a run that is over and are dropped.
// - MPEG and ADTS streams know their duration only some frames into playing; until then the fallback
//   duration (the DurationSource) stands in, so Buffering need not wait for sound. Without either,
//   Buffering waits for the decoder, at most two seconds after the file opened.
// - An error of the audio sink is the sound output failing, not the file: the file stays where it
//   was, not playing, OutputError is raised, and play tries the output again from there.
#pragma once

#include <gst/gst.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/Diagnostics.h"
#include "platform/GstHandles.h"
#include "platform/PlayerControl.h"

namespace mivo::platform {

class GstPipelineDriver {
 public:
  // `audioSink` is the audio sink set on `playbin`. Both, the diagnostics and `events` must outlive
  // the driver. The thread starts here.
  GstPipelineDriver(GstElement& playbin, GstElement& audioSink, Diagnostics& diagnostics, PlayerEventRelay& events);
  // Ends the thread and takes the pipeline to NULL.
  ~GstPipelineDriver();
  GstPipelineDriver(const GstPipelineDriver&) = delete;
  GstPipelineDriver& operator=(const GstPipelineDriver&) = delete;

  // ---- Requests, carried out in order (any thread) ----
  // A file that is not a regular one (a FIFO, a device) fails at once, without being opened.
  void Load(std::string uri, std::u16string devicePath, int fallbackSeconds, bool regularFile);
  void Play();
  void Pause();
  void Stop();
  void Seek(double seconds);
  void Close();

  // ---- What the calls read (any thread) ----
  int32_t PlayState();
  Playlist CurrentPlaylist();
  double CurrentPosition();

 private:
  using SteadyTime = std::chrono::steady_clock::time_point;

  enum class Verb { Load, Play, Pause, Stop, Seek, Close, Message, StateChangeFailed, Quit };
  struct Request {
    Request() = default;
    explicit Request(Verb what) : verb(what) {}

    Verb verb = Verb::Quit;
    std::string uri;
    std::u16string devicePath;
    int fallbackSeconds = 0;
    bool regularFile = true;
    double seconds = 0;
    uint64_t number = 0;  // a seek's number; the epoch of a message or a failed state change
    GstMessagePtr message;
  };

  // The file the thread works on; replaced by every Load.
  struct LoadedFile {
    std::string uri;  // empty: nothing loaded
    std::u16string devicePath;
    bool failed = false;  // play does not try a file again that failed; Load may
    int fallbackSeconds = 0;
    double decoderSeconds = 0;
    std::u16string title, album, artist;
    std::optional<double> keptAt;  // after the output failed: where the file waits for play
  };
  // One attempt at opening the file and playing it.
  struct Opening {
    bool active = false;  // the pipeline is meant to be PAUSED or PLAYING
    bool wantPlaying = false;
    bool opened = false;  // prerolled once
    SteadyTime openedAt{};
    bool bufferingReported = false;
    bool seekDeferred = false;  // asked for before the file was open
    bool seekInFlight = false;  // until the pipeline settles after the seek
    double seekTarget = 0;
  };
  // What the calls read; written by the thread, except where a seek goes, which the call sets.
  struct View {
    int32_t playState = kPlayStateUndefined;
    bool hasItem = false;
    bool active = false;
    std::optional<double> keptAt;
    Media item;
    uint64_t opening = 0;  // which opening lastPosition belongs to
    double lastPosition = 0;
    uint64_t seek = 0;  // the number of the last seek asked for
    bool seekInFlight = false;
    double seekTarget = 0;
  };

  static GstBusSyncReply OnBusMessage(GstBus* bus, GstMessage* message, gpointer driver);
  void Push(Request request);
  // Waits for the next request until the wait limit; false when the limit came first.
  bool Next(Request& request);

  // ---- The thread (its own state unlocked) ----
  void Run();
  void Carry(Request& request);
  void LoadFile(Request& request);
  void PlayFile();
  void PauseFile();
  void StopFile();
  void SeekFile(const Request& request);
  void TearDown();
  void Open(bool playing);
  void ChangeState(GstState state);
  void StartSeek();
  void Handle(GstMessage& message);
  void HandleTags(GstMessage& message);
  void HandleEnd();
  void HandleError(GstMessage& message);
  void FailLoad();
  void LoseOutput();
  void Advance();
  std::chrono::milliseconds WaitLimit() const;
  void RefreshDuration();
  double KnownDuration() const;
  bool IsSettledIn(GstState state) const;
  bool FromAudioSink(GstMessage& message) const;
  // The view brought up to date; done before every event, so that a sink woken by one reads what it says.
  void Publish();
  void Emit(int32_t state);

  GstElement& playbin_;
  GstElement& audioSink_;
  Diagnostics& diagnostics_;
  PlayerEventRelay& events_;
  GstObjectPtr<GstBus> bus_;

  std::mutex queueMutex_;
  std::condition_variable queueChanged_;
  std::deque<Request> queue_;
  std::atomic<uint64_t> epoch_{0};

  std::mutex viewMutex_;
  View view_;

  // The thread's own.
  LoadedFile file_;
  Opening opening_;
  int32_t playState_ = kPlayStateUndefined;
  uint64_t openings_ = 0;
  uint64_t lastSeek_ = 0;  // the number of the last seek request carried out

  std::thread thread_;
};

}  // namespace mivo::platform
