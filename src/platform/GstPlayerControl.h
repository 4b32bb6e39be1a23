// The real player control: GStreamer's playbin, audio only, from device paths. The pipeline is
// driven by a thread of the control's own (GstPipelineDriver), which also delivers the events; the
// calls queue what they ask for and return, so the program's thread never waits on GStreamer's.
#pragma once

#include <gst/gst.h>

#include <memory>
#include <string>

#include "platform/DeviceFileSystem.h"
#include "platform/Diagnostics.h"
#include "platform/GstAudioSink.h"
#include "platform/GstHandles.h"
#include "platform/GstPipelineDriver.h"
#include "platform/PlayerControl.h"

namespace mivo::platform {

class GstPlayerControl final : public PlayerControl {
 public:
  // Empty with `error` set when GStreamer, its playbin or the audio sink asked for is not available.
  // The file system and the diagnostics must outlive the control. Logs the sink chosen ("Audio
  // sink: %s").
  static std::unique_ptr<GstPlayerControl> Create(const DeviceFileSystem& files, Diagnostics& diagnostics,
                                                  DurationSource durations, const AudioOutput& output,
                                                  std::string& error);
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

  // The volume of the stream itself: with a sound server's sink it is the one the desktop's mixer
  // shows and changes, so get_volume reads back a change made there.
  void put_volume(int32_t volume) override;
  int32_t get_volume() override;
  void put_autoStart(bool) override {}
  void put_enableErrorDialogs(bool) override {}

 private:
  GstPlayerControl(const DeviceFileSystem& files, Diagnostics& diagnostics, DurationSource durations);
  bool Build(const AudioOutput& output, std::string& error);

  const DeviceFileSystem& files_;
  Diagnostics& diagnostics_;
  DurationSource durations_;
  std::string sinkName_;
  GstObjectPtr<GstElement> playbin_;
  GstObjectPtr<GstElement> sink_;
  // Declared last: its thread stops before the pipeline goes.
  std::unique_ptr<GstPipelineDriver> driver_;
};

}  // namespace mivo::platform
