/*
 * Implements the player core handed to plug-ins, together with its media, controls, playlist and
 * settings objects, all of which read the core's now-playing view through View() under its mutex.
 * Transport calls on the controls end in PostCommand, which posts a WM_COMMAND to the main window;
 * nothing plays here. Update swaps in a new view, then tells each registered listener what
 * changed. The listener list is copied first so that callbacks run outside the lock. Late-bound
 * callers resolve names with GetIDsOfNames, then call Invoke with the returned id.
 */
#include "playback/DummyCore.h"

#include <algorithm>
#include <cmath>

#include "platform/DebugLog.h"
#include "platform/Message.h"

namespace mivo {

namespace {

using plugin::kOk;
using plugin::kPointer;
using plugin::Result;

// A position that differs from where the song would be by more than this has jumped.
constexpr double kPositionJumpSeconds = 2.5;

// The members that do nothing still leave their out values in a known state.
template <class T>
Result Nothing(T* out, T value = T{}) {
  // A null out pointer is refused with kPointer before anything is written; otherwise the default
  // T{} gives 0, false or nullptr.
  if (out == nullptr) return kPointer;
  *out = value;
  return kOk;
}

// Assigns rather than appends, so any earlier contents of *out are replaced; an empty view field
// gives an empty string.
Result Text(std::u16string* out, std::u16string_view text) {
  if (out == nullptr) return kPointer;
  out->assign(text);
  return kOk;
}

}  // namespace

// ---- The dummy objects ----

class DummyCore::Media final : public plugin::Media {
 public:
  explicit Media(DummyCore& core) : core_(core) {}

  // Identity is pointer equality, so only this very object is identical; the result goes into the
  // out value.
  Result get_isIdentical(plugin::Media* other, bool* identical) override { return Nothing(identical, other == this); }
  Result get_sourceURL(std::u16string* url) override { return Text(url, core_.View().path); }
  Result get_name(std::u16string* name) override { return Text(name, core_.View().title); }
  Result put_name(const char16_t*) override { return kOk; }
  Result get_imageSourceWidth(int32_t* width) override { return Nothing(width); }
  Result get_imageSourceHeight(int32_t* height) override { return Nothing(height); }
  Result get_markerCount(int32_t* count) override { return Nothing(count); }
  Result getMarkerTime(int32_t, double* seconds) override { return Nothing(seconds); }
  Result getMarkerName(int32_t, std::u16string* name) override { return Text(name, {}); }
  // The duration comes from the view's durationSeconds converted to double; no media is opened.
  Result get_duration(double* seconds) override { return Nothing(seconds, double(core_.View().durationSeconds)); }
  Result get_durationString(std::u16string* text) override { return Text(text, {}); }
  Result get_attributeCount(int32_t* count) override { return Nothing(count); }
  Result getAttributeName(int32_t, std::u16string* name) override { return Text(name, {}); }
  // Only the four known item names are matched, by exact comparison. A null name, like any other
  // name, answers an empty string with kOk rather than an error.
  Result getItemInfo(const char16_t* name, std::u16string* value) override {
    if (name == nullptr) return Text(value, {});
    // One copy of the view serves every comparison, so the answer comes from a single snapshot.
    const NowPlayingView view = core_.View();
    const std::u16string_view item(name);
    if (item == plugin::kItemTitle) return Text(value, view.title);
    if (item == plugin::kItemArtist) return Text(value, view.artist);
    if (item == plugin::kItemAlbum) return Text(value, view.album);
    if (item == plugin::kItemCover) return Text(value, view.coverFile);
    return Text(value, {});
  }
  Result setItemInfo(const char16_t*, const char16_t*) override { return kOk; }
  Result getItemInfoByAtom(int32_t, std::u16string* value) override { return Text(value, {}); }
  Result isMemberOf(plugin::Playlist*, bool* member) override { return Nothing(member); }
  // Every item is reported as read only, and setItemInfo above accepts writes without storing
  // them.
  Result isReadOnlyItem(const char16_t*, bool* readOnly) override { return Nothing(readOnly, true); }

 private:
  DummyCore& core_;
};

class DummyCore::Controls final : public plugin::Controls {
 public:
  Controls(DummyCore& core, Media& media) : core_(core), media_(media) {}

  Result get_isAvailable(const char16_t*, bool* available) override { return Nothing(available); }
  // play, stop and pause all post the same command 101, so each one reaches the main window as the
  // same play/pause command.
  Result play() override { return Post(101); }
  Result stop() override { return Post(101); }
  Result pause() override { return Post(101); }
  Result fastForward() override { return Post(105); }
  Result fastReverse() override { return Post(106); }
  Result get_currentPosition(double* seconds) override {
    // The position is not stored: it is computed from the last view for the current tick count.
    return Nothing(seconds, core_.View().PositionAt(core_.Now()));
  }
  Result put_currentPosition(double) override { return kOk; }
  Result get_currentPositionString(std::u16string* text) override { return Text(text, {}); }
  Result next() override { return Post(102); }
  Result previous() override { return Post(103); }
  // There is only one media object, so the current item is always the core's own media_, whatever
  // was put.
  Result get_currentItem(plugin::Media** media) override { return Nothing<plugin::Media*>(media, &media_); }
  Result put_currentItem(plugin::Media*) override { return kOk; }
  Result get_currentMarker(int32_t* marker) override { return Nothing(marker); }
  Result put_currentMarker(int32_t) override { return kOk; }
  Result playItem(plugin::Media*) override { return kOk; }

 private:
  Result Post(uint32_t id) {
    core_.PostCommand(id);
    // Returns kOk even when PostCommand finds no main window or the post fails, so the caller
    // cannot tell.
    return kOk;
  }

  DummyCore& core_;
  Media& media_;
};

class DummyCore::Playlist final : public plugin::Playlist {
 public:
  Playlist(DummyCore& core, Media& media) : core_(core), media_(media) {}

  // The count is the queue length from the view, yet get_item below returns the same media object
  // for every index, in range or not.
  Result get_count(int32_t* count) override { return Nothing(count, core_.View().queueCount); }
  Result get_name(std::u16string* name) override { return Text(name, {}); }
  Result put_name(const char16_t*) override { return kOk; }
  Result get_attributeCount(int32_t* count) override { return Nothing(count); }
  Result get_attributeName(int32_t, std::u16string* name) override { return Text(name, {}); }
  Result get_item(int32_t, plugin::Media** media) override { return Nothing<plugin::Media*>(media, &media_); }
  Result getItemInfo(const char16_t*, std::u16string* value) override { return Text(value, {}); }
  Result setItemInfo(const char16_t*, const char16_t*) override { return kOk; }
  Result get_isIdentical(plugin::Playlist* other, bool* identical) override {
    return Nothing(identical, other == this);
  }
  Result clear() override { return kOk; }
  Result insertItem(int32_t, plugin::Media*) override { return kOk; }
  Result appendItem(plugin::Media*) override { return kOk; }
  Result removeItem(plugin::Media*) override { return kOk; }
  Result moveItem(int32_t, int32_t) override { return kOk; }

 private:
  DummyCore& core_;
  Media& media_;
};

class DummyCore::Settings final : public plugin::Settings {
 public:
  explicit Settings(DummyCore& core) : core_(core) {}

  Result get_isAvailable(const char16_t*, bool* available) override { return Nothing(available); }
  Result get_autoStart(bool* autoStart) override { return Nothing(autoStart); }
  Result put_autoStart(bool) override { return kOk; }
  Result get_baseURL(std::u16string* url) override { return Text(url, {}); }
  Result put_baseURL(const char16_t*) override { return kOk; }
  Result get_defaultFrame(std::u16string* frame) override { return Text(frame, {}); }
  Result put_defaultFrame(const char16_t*) override { return kOk; }
  Result get_invokeURLs(bool* invoke) override { return Nothing(invoke); }
  Result put_invokeURLs(bool) override { return kOk; }
  Result get_mute(bool* mute) override { return Nothing(mute); }
  Result put_mute(bool) override { return kOk; }
  // A play count of 1 and a rate of 1.0 are fixed answers; the put members ignore their argument.
  Result get_playCount(int32_t* count) override { return Nothing(count, 1); }
  Result put_playCount(int32_t) override { return kOk; }
  Result get_rate(double* rate) override { return Nothing(rate, 1.0); }
  Result put_rate(double) override { return kOk; }
  Result get_balance(int32_t* balance) override { return Nothing(balance); }
  Result put_balance(int32_t) override { return kOk; }
  Result get_volume(int32_t* volume) override {
    // The view's volume is cast to int32_t; put_volume does not change it.
    return Nothing(volume, static_cast<int32_t>(core_.View().volume));
  }
  Result put_volume(int32_t) override { return kOk; }
  Result getMode(const char16_t*, bool* on) override { return Nothing(on); }
  Result setMode(const char16_t*, bool) override { return kOk; }
  Result get_enableErrorDialogs(bool* enable) override { return Nothing(enable); }
  Result put_enableErrorDialogs(bool) override { return kOk; }

 private:
  DummyCore& core_;
};

// ---- The core ----

DummyCore::DummyCore(platform::WindowSystem& windows, const platform::Clock& clock)
    : windows_(windows),
      clock_(clock),
      media_(std::make_unique<Media>(*this)),
      controls_(std::make_unique<Controls>(*this, *media_)),
      playlist_(std::make_unique<Playlist>(*this, *media_)),
      settings_(std::make_unique<Settings>(*this)) {}

// Defined here, where Media, Controls, Playlist and Settings are complete types, because the
// unique_ptr members need complete types to be destroyed.
DummyCore::~DummyCore() = default;

bool DummyCore::PostCommand(uint32_t id) const {
  // The main window is looked up on each call, so a post made before it exists or after it has
  // closed returns false.
  platform::WindowHandle main = windows_.FindWindow(u"Mivo", u"Mivo");
  return main != 0 && windows_.PostMessage(main, platform::WM_COMMAND, id, 0);
}

NowPlayingView DummyCore::View() const {
  // Returns a copy, so callers never hold a reference into view_ while Update replaces it.
  std::lock_guard lock(mutex_);
  return view_;
}

std::vector<plugin::PlayerEvents*> DummyCore::Listeners() const {
  std::lock_guard lock(mutex_);
  // A copy of the list is returned so listeners are called without the mutex held. A callback that
  // calls Advise, Unadvise or View therefore does not deadlock on this non-recursive mutex.
  return listeners_;
}

void DummyCore::Update(const NowPlayingView& view) {
  NowPlayingView old;
  {
    std::lock_guard lock(mutex_);
    // The swap under the lock keeps the old view for the comparisons below, which run after the
    // lock is released.
    old = std::exchange(view_, view);
  }
  const bool songChanged = !old.SameSong(view);
  // expected is where the old view puts the position at the new view's tick. A jump needs the same
  // song and a gap of more than 2.5 s. Example: expected 14.0 and a new position of 30.0 give a
  // gap of 16.0, so PositionChange(14.0, 30.0) is sent; a gap of 2.0 sends nothing.
  const double expected = old.PositionAt(view.positionTick);
  const bool jumped = !songChanged && std::fabs(expected - view.positionSeconds) > kPositionJumpSeconds;
  // Each listener hears, in this order, the song change, the play state change, the position jump
  // and the volume change, each one only when it happened.
  for (plugin::PlayerEvents* listener : Listeners()) {
    if (songChanged) listener->MediaChange();
    if (old.playState != view.playState) listener->PlayStateChange(view.playState);
    if (jumped) listener->PositionChange(expected, view.positionSeconds);
    if (old.volume != view.volume) listener->VolumeChange(static_cast<int32_t>(view.volume));
  }
}

plugin::Result DummyCore::GetIDsOfNames(const char16_t* name, int32_t* dispatchId) {
  if (name == nullptr || dispatchId == nullptr) return kPointer;
  const std::u16string_view wanted(name);
  // Names match exactly and with case; only these three are known.
  if (wanted == u"close") return Nothing(dispatchId, kDispatchClose);
  if (wanted == u"get_controls") return Nothing(dispatchId, kDispatchGetControls);
  if (wanted == u"get_currentPlaylist") return Nothing(dispatchId, kDispatchGetCurrentPlaylist);
  *dispatchId = -1;
  return plugin::kMemberNotFound;
}

plugin::Result DummyCore::Invoke(int32_t dispatchId, plugin::DispatchArgument* arguments, uint32_t count) {
  DebugLine(u"Invoke ID: %d, %d params", dispatchId, count);
  // close takes no arguments and each getter takes exactly one out argument. The id range is
  // checked before the count, so an unknown id reports kMemberNotFound rather than kBadParamCount.
  const uint32_t wanted = dispatchId == kDispatchClose ? 0 : 1;
  if (dispatchId < kDispatchClose || dispatchId > kDispatchGetCurrentPlaylist) return plugin::kMemberNotFound;
  if (count != wanted) return plugin::kBadParamCount;
  if (dispatchId == kDispatchClose) return close();
  if (arguments == nullptr) return kPointer;
  const plugin::DispatchArgument& out = arguments[0];
  // The single argument must be an object-out slot with somewhere to write, and the getter's
  // pointer is stored there. Example: Invoke(2, args, 1) stores controls_.get() in
  // *args[0].object.
  if (out.type != plugin::DispatchArgument::Type::ObjectOut) return plugin::kTypeMismatch;
  if (out.object == nullptr) return kPointer;
  if (dispatchId == kDispatchGetControls) {
    plugin::Controls* controls = nullptr;
    Result result = get_controls(&controls);
    *out.object = controls;
    return result;
  }
  plugin::Playlist* playlist = nullptr;
  Result result = get_currentPlaylist(&playlist);
  *out.object = playlist;
  return result;
}

// close does nothing and reports success; the program keeps running.
plugin::Result DummyCore::close() { return kOk; }
plugin::Result DummyCore::get_URL(std::u16string* url) { return Text(url, {}); }
plugin::Result DummyCore::put_URL(const char16_t*) { return kOk; }
plugin::Result DummyCore::get_openState(int32_t* state) { return Nothing(state); }
plugin::Result DummyCore::get_playState(int32_t* state) { return Nothing(state, View().playState); }
plugin::Result DummyCore::get_controls(plugin::Controls** controls) {
  // The helper objects stay owned by the core through its unique_ptr members, so these pointers
  // are valid only while the core lives.
  return Nothing<plugin::Controls*>(controls, controls_.get());
}
plugin::Result DummyCore::get_settings(plugin::Settings** settings) {
  return Nothing<plugin::Settings*>(settings, settings_.get());
}
plugin::Result DummyCore::get_currentMedia(plugin::Media** media) {
  return Nothing<plugin::Media*>(media, media_.get());
}
plugin::Result DummyCore::put_currentMedia(plugin::Media*) { return kOk; }
// No collection, network, caption or error object is provided: the out value is set to nullptr,
// with kOk.
plugin::Result DummyCore::get_mediaCollection(void** collection) { return Nothing<void*>(collection); }
plugin::Result DummyCore::get_playlistCollection(void** collection) { return Nothing<void*>(collection); }
plugin::Result DummyCore::get_versionInfo(std::u16string* version) { return Text(version, {}); }
plugin::Result DummyCore::launchURL(const char16_t*) { return kOk; }
plugin::Result DummyCore::get_network(void** network) { return Nothing<void*>(network); }
plugin::Result DummyCore::get_currentPlaylist(plugin::Playlist** playlist) {
  return Nothing<plugin::Playlist*>(playlist, playlist_.get());
}
plugin::Result DummyCore::put_currentPlaylist(plugin::Playlist*) { return kOk; }
plugin::Result DummyCore::get_cdromCollection(void** collection) { return Nothing<void*>(collection); }
plugin::Result DummyCore::get_closedCaption(void** caption) { return Nothing<void*>(caption); }
plugin::Result DummyCore::get_isOnline(bool* online) { return Nothing(online); }
plugin::Result DummyCore::get_error(void** error) { return Nothing<void*>(error); }
plugin::Result DummyCore::get_status(std::u16string* status) { return Text(status, {}); }

plugin::Result DummyCore::Advise(plugin::PlayerEvents* events) {
  if (events == nullptr) return kPointer;
  std::lock_guard lock(mutex_);
  // Registering the same listener twice keeps one entry, so it is called once per change.
  if (std::find(listeners_.begin(), listeners_.end(), events) == listeners_.end()) listeners_.push_back(events);
  return kOk;
}

plugin::Result DummyCore::Unadvise(plugin::PlayerEvents* events) {
  std::lock_guard lock(mutex_);
  // Removes every matching entry and reports kOk even when the listener was never registered, null
  // included.
  std::erase(listeners_, events);
  return kOk;
}

}  // namespace mivo
