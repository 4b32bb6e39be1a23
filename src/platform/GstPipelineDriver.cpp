#include "platform/GstPipelineDriver.h"

#include <algorithm>
#include <cmath>

#include "platform/Text.h"

namespace mivo::platform {
namespace {

// Seek targets beyond this (a year) are taken as this, which any song ends before.
constexpr double kFarthestSeek = 365.0 * 24 * 3600;

// How long Buffering waits for a duration once the file is open.
constexpr std::chrono::seconds kDurationPatience{2};

double ToSeconds(gint64 nanoseconds) { return static_cast<double>(nanoseconds) / GST_SECOND; }

double SeekTarget(double seconds) { return std::isfinite(seconds) ? std::clamp(seconds, 0.0, kFarthestSeek) : 0.0; }

void CopyTag(const GstTagList* tags, const char* tag, std::u16string& into) {
  gchar* value = nullptr;
  if (!into.empty() || !gst_tag_list_get_string(tags, tag, &value)) return;
  GCharPtr owned(value);
  into = text::FromUtf8(owned.get());
}

// The messages the thread acts on; the rest are dropped where they are posted.
bool Wanted(GstMessage& message, GstElement& playbin) {
  switch (GST_MESSAGE_TYPE(&message)) {
    case GST_MESSAGE_ASYNC_DONE:
    case GST_MESSAGE_DURATION_CHANGED:
    case GST_MESSAGE_TAG:
    case GST_MESSAGE_ERROR:
      return true;
    case GST_MESSAGE_EOS:
    case GST_MESSAGE_STATE_CHANGED:
      return GST_MESSAGE_SRC(&message) == GST_OBJECT(&playbin);
    default:
      return false;
  }
}

}  // namespace

GstPipelineDriver::GstPipelineDriver(GstElement& playbin, GstElement& audioSink, Diagnostics& diagnostics,
                                     PlayerEventRelay& events)
    : playbin_(playbin),
      audioSink_(audioSink),
      diagnostics_(diagnostics),
      events_(events),
      bus_(gst_element_get_bus(&playbin)) {
  gst_bus_set_sync_handler(bus_.get(), &GstPipelineDriver::OnBusMessage, this, nullptr);
  thread_ = std::thread([this] { Run(); });
}

GstPipelineDriver::~GstPipelineDriver() {
  Push(Request());
  thread_.join();
  gst_element_set_state(&playbin_, GST_STATE_NULL);
  gst_bus_set_sync_handler(bus_.get(), nullptr, nullptr, nullptr);
}

// ---- Requests ----

void GstPipelineDriver::Load(std::string uri, std::u16string devicePath, int fallbackSeconds, bool regularFile) {
  Request request(Verb::Load);
  request.regularFile = regularFile;
  request.uri = std::move(uri);
  request.devicePath = std::move(devicePath);
  request.fallbackSeconds = fallbackSeconds;
  Push(std::move(request));
}

void GstPipelineDriver::Play() { Push(Request(Verb::Play)); }
void GstPipelineDriver::Pause() { Push(Request(Verb::Pause)); }
void GstPipelineDriver::Stop() { Push(Request(Verb::Stop)); }
void GstPipelineDriver::Close() { Push(Request(Verb::Close)); }

void GstPipelineDriver::Seek(double seconds) {
  Request request(Verb::Seek);
  request.seconds = SeekTarget(seconds);
  {
    // From now until the thread has carried the seek out, the position is where it goes.
    std::lock_guard lock(viewMutex_);
    request.number = ++view_.seek;
    view_.seekInFlight = true;
    view_.seekTarget = request.seconds;
  }
  Push(std::move(request));
}

void GstPipelineDriver::Push(Request request) {
  {
    std::lock_guard lock(queueMutex_);
    queue_.push_back(std::move(request));
  }
  queueChanged_.notify_one();
}

bool GstPipelineDriver::Next(Request& request) {
  const std::chrono::milliseconds limit = WaitLimit();
  std::unique_lock lock(queueMutex_);
  auto ready = [this] { return !queue_.empty(); };
  if (limit.count() < 0) {
    queueChanged_.wait(lock, ready);
  } else if (!queueChanged_.wait_for(lock, limit, ready)) {
    return false;
  }
  request = std::move(queue_.front());
  queue_.pop_front();
  return true;
}

// Called on whichever thread posts the message: a streaming thread, or this driver's own during a
// state change. It only queues the message.
GstBusSyncReply GstPipelineDriver::OnBusMessage(GstBus*, GstMessage* message, gpointer data) {
  auto* driver = static_cast<GstPipelineDriver*>(data);
  if (Wanted(*message, driver->playbin_)) {
    Request request(Verb::Message);
    request.number = driver->epoch_.load();
    request.message.reset(gst_message_ref(message));
    driver->Push(std::move(request));
  }
  return GST_BUS_DROP;
}

// ---- What the calls read ----

int32_t GstPipelineDriver::PlayState() {
  std::lock_guard lock(viewMutex_);
  return view_.playState;
}

Playlist GstPipelineDriver::CurrentPlaylist() {
  Playlist playlist;
  bool active = false;
  {
    std::lock_guard lock(viewMutex_);
    if (!view_.hasItem) return playlist;
    playlist.hasItem = true;
    playlist.item = view_.item;
    active = view_.active;
  }
  // The decoder may know better by now (MPEG streams learn their duration while they play).
  gint64 duration = 0;
  if (active && gst_element_query_duration(&playbin_, GST_FORMAT_TIME, &duration) && duration > 0) {
    playlist.item.duration = ToSeconds(duration);
  }
  return playlist;
}

double GstPipelineDriver::CurrentPosition() {
  uint64_t opening = 0;
  {
    std::lock_guard lock(viewMutex_);
    // A flushing seek leaves the position unknown until the pipeline settles; the target is where
    // the song will continue.
    if (view_.seekInFlight) return view_.seekTarget;
    if (!view_.active) return view_.keptAt.value_or(0);
    opening = view_.opening;
  }
  gint64 position = 0;
  const bool known = gst_element_query_position(&playbin_, GST_FORMAT_TIME, &position) && position >= 0;
  std::lock_guard lock(viewMutex_);
  if (known && view_.opening == opening) view_.lastPosition = ToSeconds(position);
  return view_.lastPosition;
}

// ---- The thread ----

void GstPipelineDriver::Run() {
  for (;;) {
    Request request;
    if (Next(request)) {
      if (request.verb == Verb::Quit) return;
      Carry(request);
    }
    Advance();
    Publish();
  }
}

void GstPipelineDriver::Carry(Request& request) {
  switch (request.verb) {
    case Verb::Load:
      LoadFile(request);
      break;
    case Verb::Play:
      PlayFile();
      break;
    case Verb::Pause:
      PauseFile();
      break;
    case Verb::Stop:
      StopFile();
      break;
    case Verb::Seek:
      SeekFile(request);
      break;
    case Verb::Close:
      TearDown();
      file_ = LoadedFile{};
      playState_ = kPlayStateUndefined;
      break;
    case Verb::Message:
      // Messages posted before the current epoch began belong to a file or a run that is over.
      if (request.number == epoch_.load() && opening_.active) Handle(*request.message);
      break;
    case Verb::StateChangeFailed:
      // An error message posted with the failure came first and said what failed; without one the
      // file is taken as unplayable.
      if (request.number == epoch_.load() && opening_.active) FailLoad();
      break;
    case Verb::Quit:
      break;
  }
}

void GstPipelineDriver::LoadFile(Request& request) {
  TearDown();
  playState_ = kPlayStateStopped;
  Emit(kPlayStateStopped);
  file_ = LoadedFile{};
  file_.uri = std::move(request.uri);
  file_.devicePath = std::move(request.devicePath);
  file_.fallbackSeconds = std::max(0, request.fallbackSeconds);
  if (!request.regularFile) {
    FailLoad();
    return;
  }
  g_object_set(&playbin_, "uri", file_.uri.c_str(), nullptr);
  Open(false);
}

void GstPipelineDriver::PlayFile() {
  if (file_.uri.empty() || file_.failed) return;
  if (!opening_.active) {
    // After stop or the end: the same file from its start; after the output failed: from where it was.
    Open(true);
    return;
  }
  opening_.wantPlaying = true;
  ChangeState(GST_STATE_PLAYING);
}

void GstPipelineDriver::PauseFile() {
  if (!opening_.active || !opening_.wantPlaying) return;
  opening_.wantPlaying = false;
  ChangeState(GST_STATE_PAUSED);
  if (playState_ == kPlayStatePlaying) {
    playState_ = kPlayStatePaused;
    Emit(kPlayStatePaused);
  } else if (opening_.bufferingReported) {
    playState_ = kPlayStateReady;
  }
}

void GstPipelineDriver::StopFile() {
  if (!opening_.active && !file_.keptAt) return;
  TearDown();
  file_.keptAt.reset();
  playState_ = kPlayStateStopped;
  Emit(kPlayStateStopped);
}

void GstPipelineDriver::SeekFile(const Request& request) {
  lastSeek_ = request.number;
  if (!opening_.active) {
    if (file_.keptAt) file_.keptAt = request.seconds;
    return;
  }
  opening_.seekTarget = request.seconds;
  opening_.seekInFlight = true;
  if (opening_.opened) {
    StartSeek();
  } else {
    opening_.seekDeferred = true;
  }
}

void GstPipelineDriver::TearDown() {
  gst_element_set_state(&playbin_, GST_STATE_NULL);
  // Every streaming thread of the file has stopped: what they posted is of the epoch that ends here.
  epoch_.fetch_add(1);
  opening_ = Opening{};
}

void GstPipelineDriver::Open(bool playing) {
  opening_ = Opening{};
  opening_.active = true;
  opening_.wantPlaying = playing;
  if (file_.keptAt) {
    opening_.seekDeferred = true;
    opening_.seekInFlight = true;
    opening_.seekTarget = *file_.keptAt;
    file_.keptAt.reset();
  }
  ++openings_;
  playState_ = kPlayStateTransitioning;
  // A missing file fails here at once; a file that is not music fails a little later on the bus.
  ChangeState(playing ? GST_STATE_PLAYING : GST_STATE_PAUSED);
}

void GstPipelineDriver::ChangeState(GstState state) {
  if (gst_element_set_state(&playbin_, state) == GST_STATE_CHANGE_FAILURE) {
    // Queued behind the error messages the failure posted, so that they are looked at first.
    Request failed(Verb::StateChangeFailed);
    failed.number = epoch_.load();
    Push(std::move(failed));
  }
}

void GstPipelineDriver::StartSeek() {
  opening_.seekDeferred = false;
  auto target = static_cast<gint64>(opening_.seekTarget * GST_SECOND);
  if (!gst_element_seek_simple(&playbin_, GST_FORMAT_TIME,
                               static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE), target)) {
    opening_.seekInFlight = false;
    diagnostics_.Report("player: seek refused");
  }
}

void GstPipelineDriver::Handle(GstMessage& message) {
  switch (GST_MESSAGE_TYPE(&message)) {
    case GST_MESSAGE_ASYNC_DONE:
      if (!opening_.opened) {
        opening_.opened = true;
        opening_.openedAt = std::chrono::steady_clock::now();
        if (opening_.seekDeferred) {
          StartSeek();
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
      HandleEnd();
      break;
    case GST_MESSAGE_ERROR:
      HandleError(message);
      break;
    default:
      break;  // state changes: Advance looks at the pipeline after every message
  }
}

void GstPipelineDriver::HandleTags(GstMessage& message) {
  GstTagList* tags = nullptr;
  gst_message_parse_tag(&message, &tags);
  if (tags == nullptr) return;
  CopyTag(tags, GST_TAG_TITLE, file_.title);
  CopyTag(tags, GST_TAG_ALBUM, file_.album);
  CopyTag(tags, GST_TAG_ARTIST, file_.artist);
  gst_tag_list_unref(tags);
}

void GstPipelineDriver::HandleEnd() {
  Emit(kPlayStateMediaEnded);
  TearDown();
  playState_ = kPlayStateStopped;
  Emit(kPlayStateStopped);
}

void GstPipelineDriver::HandleError(GstMessage& message) {
  GError* error = nullptr;
  gchar* debug = nullptr;
  gst_message_parse_error(&message, &error, &debug);
  GErrorPtr ownedError(error);
  GCharPtr ownedDebug(debug);
  const bool output = FromAudioSink(message) && !(ownedError && ownedError->domain == GST_STREAM_ERROR);
  diagnostics_.Report(std::string(output ? "player: the sound output failed: " : "player: ") +
                      (ownedError ? ownedError->message : "error") + " (" + text::ToUtf8(file_.devicePath) + ")");
  if (output) {
    LoseOutput();
  } else {
    FailLoad();
  }
}

void GstPipelineDriver::FailLoad() {
  // Only the first failure of a load is reported: the new epoch hides the ones that follow.
  file_.failed = true;
  TearDown();
  playState_ = kPlayStateStopped;
  Publish();
  events_.MediaError();
  Emit(kPlayStateStopped);
}

void GstPipelineDriver::LoseOutput() {
  gint64 position = 0;
  double at = 0;
  if (gst_element_query_position(&playbin_, GST_FORMAT_TIME, &position) && position > 0) {
    at = ToSeconds(position);
  } else {
    std::lock_guard lock(viewMutex_);
    at = view_.lastPosition;
  }
  if (opening_.seekInFlight) at = opening_.seekTarget;
  TearDown();
  file_.keptAt = at;
  playState_ = kPlayStatePaused;
  Publish();
  events_.OutputError();
}

// Reports what the pipeline has reached.
void GstPipelineDriver::Advance() {
  if (!opening_.active || !opening_.opened) return;
  if (!opening_.bufferingReported) {
    if (file_.decoderSeconds <= 0) RefreshDuration();
    if (KnownDuration() <= 0 && WaitLimit().count() > 0) return;
    opening_.bufferingReported = true;
    playState_ = opening_.wantPlaying ? kPlayStateBuffering : kPlayStateReady;
    Emit(kPlayStateBuffering);
  }
  if (opening_.wantPlaying && playState_ != kPlayStatePlaying && IsSettledIn(GST_STATE_PLAYING)) {
    playState_ = kPlayStatePlaying;
    Emit(kPlayStatePlaying);
  }
}

std::chrono::milliseconds GstPipelineDriver::WaitLimit() const {
  if (!opening_.active || !opening_.opened || opening_.bufferingReported) return std::chrono::milliseconds(-1);
  auto left = opening_.openedAt + kDurationPatience - std::chrono::steady_clock::now();
  return std::max(std::chrono::milliseconds(0), std::chrono::ceil<std::chrono::milliseconds>(left));
}

void GstPipelineDriver::RefreshDuration() {
  gint64 duration = 0;
  if (gst_element_query_duration(&playbin_, GST_FORMAT_TIME, &duration) && duration > 0) {
    file_.decoderSeconds = ToSeconds(duration);
  }
}

double GstPipelineDriver::KnownDuration() const {
  return file_.decoderSeconds > 0 ? file_.decoderSeconds : file_.fallbackSeconds;
}

bool GstPipelineDriver::IsSettledIn(GstState wanted) const {
  GstState current = GST_STATE_VOID_PENDING;
  GstState pending = GST_STATE_VOID_PENDING;
  return gst_element_get_state(&playbin_, &current, &pending, 0) == GST_STATE_CHANGE_SUCCESS && current == wanted;
}

bool GstPipelineDriver::FromAudioSink(GstMessage& message) const {
  GstObject* source = GST_MESSAGE_SRC(&message);
  return source != nullptr && gst_object_has_as_ancestor(source, GST_OBJECT(&audioSink_));
}

void GstPipelineDriver::Publish() {
  std::lock_guard lock(viewMutex_);
  view_.playState = playState_;
  view_.hasItem = !file_.uri.empty();
  view_.active = opening_.active;
  view_.keptAt = file_.keptAt;
  view_.item = Media{KnownDuration(), file_.title, file_.album, file_.artist};
  if (view_.opening != openings_) {
    view_.opening = openings_;
    view_.lastPosition = opening_.seekDeferred ? opening_.seekTarget : 0;
  }
  // A seek asked for later than the last one carried out is still on its way; otherwise the view
  // follows the thread's own (also the one that takes a file back to where the output failed).
  if (view_.seek == lastSeek_) {
    view_.seekInFlight = opening_.seekInFlight;
    if (opening_.seekInFlight) view_.seekTarget = opening_.seekTarget;
  }
}

void GstPipelineDriver::Emit(int32_t state) {
  Publish();
  events_.PlayStateChange(state);
}

}  // namespace mivo::platform
