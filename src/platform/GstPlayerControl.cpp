#include "platform/GstPlayerControl.h"

#include <sys/stat.h>

#include <gst/audio/streamvolume.h>

#include <algorithm>
#include <cmath>

#include "platform/DebugLog.h"
#include "platform/Text.h"

namespace mivo::platform {
namespace {

// playbin's GstPlayFlags: decode audio only. Without the software-volume flag playbin sets the
// volume on the sink when the sink has one (the sound servers' sinks do), so it is the stream's.
constexpr guint kPlayFlagAudio = 0x02;

}  // namespace

GstPlayerControl::GstPlayerControl(const DeviceFileSystem& files, Diagnostics& diagnostics, DurationSource durations)
    : files_(files), diagnostics_(diagnostics), durations_(std::move(durations)) {}

std::unique_ptr<GstPlayerControl> GstPlayerControl::Create(const DeviceFileSystem& files, Diagnostics& diagnostics,
                                                           DurationSource durations, const AudioOutput& output,
                                                           std::string& error) {
  std::unique_ptr<GstPlayerControl> control(new GstPlayerControl(files, diagnostics, std::move(durations)));
  if (!control->Build(output, error)) return nullptr;
  return control;
}

bool GstPlayerControl::Build(const AudioOutput& output, std::string& error) {
  GError* initError = nullptr;
  if (!gst_init_check(nullptr, nullptr, &initError)) {
    GErrorPtr owned(initError);
    error = std::string("GStreamer cannot start: ") + (owned ? owned->message : "unknown error");
    return false;
  }
  playbin_ = AdoptFloating(gst_element_factory_make("playbin", nullptr));
  if (!playbin_) {
    error = "GStreamer has no playbin (gstreamer1.0-plugins-base is missing)";
    return false;
  }
  ChosenSink sink = ChooseAudioSink(output);
  if (!sink.element) {
    error = output.description.empty() ? "GStreamer has no audio sink, not even fakesink"
                                       : "GStreamer cannot make the audio sink \"" + output.description + "\"";
    return false;
  }
  sinkName_ = sink.factoryName;
  sink_ = std::move(sink.element);
  LogLine(u"Audio sink: %s", text::FromUtf8(sinkName_));
  g_object_set(playbin_.get(), "audio-sink", sink_.get(), "flags", kPlayFlagAudio, nullptr);
  put_volume(50);
  driver_ = std::make_unique<GstPipelineDriver>(*playbin_, *sink_, diagnostics_, Events());
  return true;
}

GstPlayerControl::~GstPlayerControl() = default;

bool GstPlayerControl::put_URL(std::u16string_view url) {
  if (url.empty()) return false;
  // Only files of the device: a URL is taken as a (missing) device path, so that no playlist entry
  // makes the player reach outside the device's folder or onto the network.
  const std::filesystem::path hostPath = files_.HostPath(url);
  GCharPtr uri(gst_filename_to_uri(hostPath.c_str(), nullptr));
  if (!uri) return false;
  // The file source would wait in its open for a FIFO's writer, and the driver's thread with it.
  struct stat status {};
  const bool regularFile = !(::stat(hostPath.c_str(), &status) == 0 && !S_ISREG(status.st_mode));
  if (!regularFile) diagnostics_.Report("player: " + hostPath.string() + " is not a regular file");
  const int fallbackSeconds = durations_ && regularFile ? durations_(url) : 0;
  driver_->Load(uri.get(), std::u16string(url), fallbackSeconds, regularFile);
  return true;
}

std::u16string GstPlayerControl::get_versionInfo() {
  GCharPtr version(gst_version_string());
  return text::FromUtf8(version.get());
}

int32_t GstPlayerControl::get_playState() { return driver_->PlayState(); }
Playlist GstPlayerControl::get_currentPlaylist() { return driver_->CurrentPlaylist(); }
void GstPlayerControl::close() { driver_->Close(); }
void GstPlayerControl::play() { driver_->Play(); }
void GstPlayerControl::pause() { driver_->Pause(); }
void GstPlayerControl::stop() { driver_->Stop(); }
double GstPlayerControl::get_currentPosition() { return driver_->CurrentPosition(); }
void GstPlayerControl::put_currentPosition(double seconds) { driver_->Seek(seconds); }

void GstPlayerControl::put_volume(int32_t volume) {
  gst_stream_volume_set_volume(GST_STREAM_VOLUME(playbin_.get()), GST_STREAM_VOLUME_FORMAT_CUBIC,
                               std::clamp(volume, 0, 100) / 100.0);
}

int32_t GstPlayerControl::get_volume() {
  const double cubic = gst_stream_volume_get_volume(GST_STREAM_VOLUME(playbin_.get()), GST_STREAM_VOLUME_FORMAT_CUBIC);
  return std::clamp(static_cast<int32_t>(std::lround(cubic * 100)), 0, 100);
}

}  // namespace mivo::platform
