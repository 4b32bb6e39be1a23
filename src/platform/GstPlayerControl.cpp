#include "platform/GstPlayerControl.h"

#include <sys/stat.h>

#include <gst/audio/streamvolume.h>

#include <algorithm>
#include <cmath>

#include "platform/Text.h"

namespace mivo::platform {
namespace {

// playbin's GstPlayFlags: decode audio only, and apply the volume in software.
constexpr guint kPlayFlagAudio = 0x02;
constexpr guint kPlayFlagSoftVolume = 0x10;

// Seek targets beyond this (a year) are taken as this, which any song ends before.
constexpr double kFarthestSeek = 365.0 * 24 * 3600;

// How long Buffering waits for a duration once the file is open.
constexpr std::chrono::seconds kDurationPatience{2};

constexpr const char* kMarker = "mivo-generation";
constexpr const char* kReport = "mivo-report";
constexpr const char* kQuit = "mivo-quit";
constexpr int32_t kErrorReport = -1;

double ToSeconds(gint64 nanoseconds) { return static_cast<double>(nanoseconds) / GST_SECOND; }

bool HasName(GstMessage& message, const char* name) {
  const GstStructure* structure = gst_message_get_structure(&message);
  return structure != nullptr && gst_structure_has_name(structure, name);
}

void CopyTag(const GstTagList* tags, const char* tag, std::u16string& into) {
  gchar* value = nullptr;
  if (!into.empty() || !gst_tag_list_get_string(tags, tag, &value)) return;
  GCharPtr owned(value);
  into = text::FromUtf8(owned.get());
}

}  // namespace

GstPlayerControl::GstPlayerControl(const DeviceFileSystem& files, Diagnostics& diagnostics, DurationSource durations)
    : files_(files), diagnostics_(diagnostics), durations_(std::move(durations)) {}

std::unique_ptr<GstPlayerControl> GstPlayerControl::Create(const DeviceFileSystem& files, Diagnostics& diagnostics,
                                                           DurationSource durations, AudioOutput output,
                                                           std::string& error) {
  std::unique_ptr<GstPlayerControl> control(new GstPlayerControl(files, diagnostics, std::move(durations)));
  if (!control->Build(output, error)) return nullptr;
  return control;
}

bool GstPlayerControl::Build(AudioOutput output, std::string& error) {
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
    error = "GStreamer has no audio sink, not even fakesink";
    return false;
  }
  sinkName_ = sink.factoryName;
  g_object_set(playbin_.get(), "audio-sink", sink.element.get(), "flags", kPlayFlagAudio | kPlayFlagSoftVolume,
               nullptr);
  bus_.reset(gst_element_get_bus(playbin_.get()));
  put_volume(volume_);
  busThread_ = std::thread([this] { ServeBus(); });
  return true;
}

GstPlayerControl::~GstPlayerControl() {
  if (busThread_.joinable()) {
    quit_ = true;
    // A pipeline that went to NULL (close) leaves its bus flushing, which would swallow the wake-up.
    gst_bus_set_flushing(bus_.get(), FALSE);
    gst_bus_post(bus_.get(), gst_message_new_application(nullptr, gst_structure_new_empty(kQuit)));
    busThread_.join();
  }
  if (playbin_) gst_element_set_state(playbin_.get(), GST_STATE_NULL);
}

// ---- Calls (any thread) ----

bool GstPlayerControl::put_URL(std::u16string_view url) {
  if (url.empty()) return false;
  // Only files of the device: a URL is taken as a (missing) device path, so that no playlist entry
  // makes the player reach outside the device's folder or onto the network.
  const std::filesystem::path hostPath = files_.HostPath(url);
  GCharPtr uri(gst_filename_to_uri(hostPath.c_str(), nullptr));
  if (!uri) return false;
  // The file source would wait in its open, on this thread, for a FIFO's writer.
  struct stat status {};
  const bool special = ::stat(hostPath.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
  int fallbackSeconds = durations_ && !special ? durations_(url) : 0;

  std::lock_guard lock(mutex_);
  StartGeneration();
  PostReport(kPlayStateStopped);
  load_ = Load{};
  load_.uri = uri.get();
  load_.devicePath = url;
  load_.fallbackSeconds = std::max(0, fallbackSeconds);
  if (special) {
    diagnostics_.Report("player: " + hostPath.string() + " is not a regular file");
    FailLoad();
    return true;
  }
  g_object_set(playbin_.get(), "uri", load_.uri.c_str(), nullptr);
  Open(false);
  return true;
}

void GstPlayerControl::play() {
  std::lock_guard lock(mutex_);
  if (load_.uri.empty() || load_.failed) return;
  if (!opening_.active) {
    // After stop or the end: the same file from its start.
    StartGeneration();
    Open(true);
    return;
  }
  opening_.wantPlaying = true;
  if (gst_element_set_state(playbin_.get(), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) FailLoad();
}

void GstPlayerControl::pause() {
  std::lock_guard lock(mutex_);
  if (!opening_.active || !opening_.wantPlaying) return;
  opening_.wantPlaying = false;
  if (gst_element_set_state(playbin_.get(), GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE) {
    FailLoad();
    return;
  }
  if (playState_ == kPlayStatePlaying) {
    playState_ = kPlayStatePaused;
    PostReport(kPlayStatePaused);
  } else if (opening_.bufferingReported) {
    playState_ = kPlayStateReady;
  }
}

void GstPlayerControl::stop() {
  std::lock_guard lock(mutex_);
  if (!opening_.active) return;
  StartGeneration();
  PostReport(kPlayStateStopped);
}

double GstPlayerControl::get_currentPosition() {
  std::lock_guard lock(mutex_);
  if (!opening_.active) return 0;
  // A flushing seek leaves the position unknown until the pipeline settles; the target is where
  // the song will continue.
  if (opening_.seekInFlight) return opening_.seekTarget;
  gint64 position = 0;
  if (gst_element_query_position(playbin_.get(), GST_FORMAT_TIME, &position) && position >= 0) {
    opening_.lastPosition = ToSeconds(position);
  }
  return opening_.lastPosition;
}

void GstPlayerControl::put_currentPosition(double seconds) {
  std::lock_guard lock(mutex_);
  if (!opening_.active) return;
  opening_.seekTarget = std::isfinite(seconds) ? std::clamp(seconds, 0.0, kFarthestSeek) : 0.0;
  opening_.seekInFlight = true;
  if (opening_.opened) {
    Seek();
  } else {
    opening_.seekDeferred = true;
  }
}

void GstPlayerControl::put_volume(int32_t volume) {
  std::lock_guard lock(mutex_);
  volume_ = std::clamp(volume, 0, 100);
  gst_stream_volume_set_volume(GST_STREAM_VOLUME(playbin_.get()), GST_STREAM_VOLUME_FORMAT_CUBIC, volume_ / 100.0);
}

int32_t GstPlayerControl::get_volume() {
  std::lock_guard lock(mutex_);
  return volume_;
}

std::u16string GstPlayerControl::get_versionInfo() {
  GCharPtr version(gst_version_string());
  return text::FromUtf8(version.get());
}

int32_t GstPlayerControl::get_playState() {
  std::lock_guard lock(mutex_);
  return playState_;
}

Playlist GstPlayerControl::get_currentPlaylist() {
  std::lock_guard lock(mutex_);
  Playlist playlist;
  if (load_.uri.empty()) return playlist;
  playlist.hasItem = true;
  if (opening_.active) RefreshDuration();
  playlist.item.duration = KnownDuration();
  playlist.item.title = load_.title;
  playlist.item.album = load_.album;
  playlist.item.artist = load_.artist;
  return playlist;
}

void GstPlayerControl::close() {
  std::lock_guard lock(mutex_);
  StartGeneration();
  gst_element_set_state(playbin_.get(), GST_STATE_NULL);
  // NULL flushed the bus: the reports and the marker in it are gone.
  pendingReports_ = 0;
  load_ = Load{};
  playState_ = kPlayStateUndefined;
}

// ---- Pipeline steps (mutex_ held) ----

void GstPlayerControl::StartGeneration() {
  gst_element_set_state(playbin_.get(), GST_STATE_READY);
  opening_ = Opening{};
  playState_ = kPlayStateStopped;
  ++generation_;
  GstStructure* marker = gst_structure_new(kMarker, "generation", G_TYPE_UINT64, generation_, nullptr);
  gst_bus_post(bus_.get(), gst_message_new_application(nullptr, marker));
}

void GstPlayerControl::Open(bool playing) {
  opening_.active = true;
  opening_.wantPlaying = playing;
  playState_ = kPlayStateTransitioning;
  // A missing file fails here at once; a file that is not music fails a little later on the bus.
  if (gst_element_set_state(playbin_.get(), playing ? GST_STATE_PLAYING : GST_STATE_PAUSED) ==
      GST_STATE_CHANGE_FAILURE) {
    FailLoad();
  }
}

void GstPlayerControl::FailLoad() {
  load_.failed = true;
  StartGeneration();
  PostError();
  PostReport(kPlayStateStopped);
}

void GstPlayerControl::Seek() {
  opening_.seekDeferred = false;
  auto target = static_cast<gint64>(opening_.seekTarget * GST_SECOND);
  if (!gst_element_seek_simple(playbin_.get(), GST_FORMAT_TIME,
                               static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE), target)) {
    opening_.seekInFlight = false;
    diagnostics_.Report("player: seek refused");
  }
}

void GstPlayerControl::PostReport(int32_t state) {
  GstStructure* report = gst_structure_new(kReport, "state", G_TYPE_INT, state, nullptr);
  if (gst_bus_post(bus_.get(), gst_message_new_application(nullptr, report))) ++pendingReports_;
}

void GstPlayerControl::PostError() { PostReport(kErrorReport); }

void GstPlayerControl::RefreshDuration() {
  gint64 duration = 0;
  if (gst_element_query_duration(playbin_.get(), GST_FORMAT_TIME, &duration) && duration > 0) {
    load_.decoderSeconds = ToSeconds(duration);
  }
}

double GstPlayerControl::KnownDuration() const {
  return load_.decoderSeconds > 0 ? load_.decoderSeconds : load_.fallbackSeconds;
}

bool GstPlayerControl::IsSettledIn(GstState wanted) const {
  GstState current = GST_STATE_VOID_PENDING;
  GstState pending = GST_STATE_VOID_PENDING;
  return gst_element_get_state(playbin_.get(), &current, &pending, 0) == GST_STATE_CHANGE_SUCCESS &&
         current == wanted;
}

// ---- The bus thread ----

void GstPlayerControl::ServeBus() {
  while (!quit_) {
    GstClockTime limit = GST_CLOCK_TIME_NONE;
    {
      std::lock_guard lock(mutex_);
      auto wait = WaitLimit();
      if (wait.count() >= 0) limit = static_cast<GstClockTime>(wait.count()) * GST_MSECOND;
    }
    GstMessagePtr message(gst_bus_timed_pop(bus_.get(), limit));
    std::lock_guard lock(mutex_);
    if (message) Handle(*message);
    Advance();
  }
}

std::chrono::milliseconds GstPlayerControl::WaitLimit() const {
  if (!opening_.active || !opening_.opened || opening_.bufferingReported) return std::chrono::milliseconds(-1);
  auto left = opening_.openedAt + kDurationPatience - std::chrono::steady_clock::now();
  return std::max(std::chrono::milliseconds(0), std::chrono::ceil<std::chrono::milliseconds>(left));
}

void GstPlayerControl::Handle(GstMessage& message) {
  if (GST_MESSAGE_TYPE(&message) == GST_MESSAGE_APPLICATION) {
    HandleApplication(message);
    return;
  }
  // Messages before the current generation's marker belong to a file or a run that is over.
  if (busGeneration_ != generation_ || !opening_.active) return;
  bool fromPipeline = GST_MESSAGE_SRC(&message) == GST_OBJECT(playbin_.get());
  switch (GST_MESSAGE_TYPE(&message)) {
    case GST_MESSAGE_ASYNC_DONE:
      if (!opening_.opened) {
        opening_.opened = true;
        opening_.openedAt = std::chrono::steady_clock::now();
        if (opening_.seekDeferred) {
          Seek();
          break;
        }
      }
      opening_.seekInFlight = false;
      break;
    case GST_MESSAGE_DURATION_CHANGED:
      RefreshDuration();
      break;
    case GST_MESSAGE_TAG:
      HandleTags(message);
      break;
    case GST_MESSAGE_EOS:
      if (fromPipeline) HandleEnd();
      break;
    case GST_MESSAGE_ERROR:
      HandleError(message);
      break;
    default:
      break;
  }
}

void GstPlayerControl::HandleApplication(GstMessage& message) {
  const GstStructure* structure = gst_message_get_structure(&message);
  if (HasName(message, kMarker)) {
    guint64 generation = 0;
    gst_structure_get_uint64(structure, "generation", &generation);
    busGeneration_ = generation;
  } else if (HasName(message, kReport)) {
    int state = 0;
    gst_structure_get_int(structure, "state", &state);
    if (pendingReports_ > 0) --pendingReports_;
    if (state == kErrorReport) {
      Events().MediaError();
    } else {
      Events().PlayStateChange(state);
    }
  }
}

void GstPlayerControl::HandleTags(GstMessage& message) {
  GstTagList* tags = nullptr;
  gst_message_parse_tag(&message, &tags);
  if (tags == nullptr) return;
  CopyTag(tags, GST_TAG_TITLE, load_.title);
  CopyTag(tags, GST_TAG_ALBUM, load_.album);
  CopyTag(tags, GST_TAG_ARTIST, load_.artist);
  gst_tag_list_unref(tags);
}

void GstPlayerControl::HandleEnd() {
  // Delivered straight away: the reports of calls made after this end are still behind it in the bus.
  Events().PlayStateChange(kPlayStateMediaEnded);
  StartGeneration();
  Events().PlayStateChange(kPlayStateStopped);
}

void GstPlayerControl::HandleError(GstMessage& message) {
  GError* error = nullptr;
  gchar* debug = nullptr;
  gst_message_parse_error(&message, &error, &debug);
  GErrorPtr ownedError(error);
  GCharPtr ownedDebug(debug);
  diagnostics_.Report(std::string("player: ") + (ownedError ? ownedError->message : "error") + " (" +
                      text::ToUtf8(load_.devicePath) + ")");
  // Only the first error of a load is reported: the new generation hides the ones that follow.
  load_.failed = true;
  StartGeneration();
  Events().MediaError();
  Events().PlayStateChange(kPlayStateStopped);
}

// Reports what the pipeline has reached, once the reports of earlier calls are delivered.
void GstPlayerControl::Advance() {
  if (!opening_.active || !opening_.opened || pendingReports_ > 0 || busGeneration_ != generation_) return;
  if (!opening_.bufferingReported) {
    if (load_.decoderSeconds <= 0) RefreshDuration();
    if (KnownDuration() <= 0 && WaitLimit().count() > 0) return;
    opening_.bufferingReported = true;
    playState_ = opening_.wantPlaying ? kPlayStateBuffering : kPlayStateReady;
    Events().PlayStateChange(kPlayStateBuffering);
  }
  if (opening_.wantPlaying && playState_ != kPlayStatePlaying && IsSettledIn(GST_STATE_PLAYING)) {
    playState_ = kPlayStatePlaying;
    Events().PlayStateChange(kPlayStatePlaying);
  }
}

}  // namespace mivo::platform
