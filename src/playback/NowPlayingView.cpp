/*
 * Builds the remote-control plug-ins' view of what plays by reading back the values the program
 * published in its settings key, and fills in the queue's song, its length and position, and the
 * volume from the playback state and settings. The position is stored with the tick it was read
 * at, so PositionAt can run it on later without reading again.
 */
#include "playback/NowPlayingView.h"

#include <algorithm>

#include "platform/Text.h"
#include "playback/PluginApi.h"

namespace mivo {

namespace {

// Any failed read gives an empty text rather than whatever the read left behind.
std::u16string PublishedText(const platform::RegistryKey& key, std::u16string_view name) {
  std::u16string text;
  if (key.ReadString(name, text) != platform::ERROR_SUCCESS) return {};
  return text;
}

}  // namespace

double NowPlayingView::PositionAt(uint32_t now) const {
  double position = positionSeconds;
  // The elapsed milliseconds are taken in unsigned 32 bits, so a wrapped tick counter still gives
  // the right difference: positionTick 0xFFFFFF00 and now 0x100 give 512 ms, adding 0.512 s.
  if (playState == plugin::kPlayStatePlaying) position += static_cast<uint32_t>(now - positionTick) / 1000.0;
  // Clamped only when the length is known: 178 s plus 5 s on a 180 s song gives 180. With a zero
  // duration the position is not bounded.
  return durationSeconds > 0 ? std::min(position, static_cast<double>(durationSeconds)) : position;
}

bool NowPlayingView::SameSong(const NowPlayingView& other) const {
  return path == other.path && title == other.title && artist == other.artist && album == other.album &&
         coverFile == other.coverFile && durationSeconds == other.durationSeconds;
}

NowPlayingView ReadNowPlayingView(const PlaybackState& playback, const Settings& settings,
                                  platform::Registry& registry, const platform::DeviceFileSystem& files,
                                  uint32_t now) {
  NowPlayingView view;
  view.volume = settings.MusicVolume;
  view.queueCount = playback.queue.Count();
  view.positionTick = now;
  // Without a loaded song, only the volume, queue count and tick are filled in, and every other
  // field keeps its default.
  if (!playback.currentSongPresent || !playback.queue.HasCurrent()) return view;
  platform::RegistryKey key = registry.OpenKey(platform::RegistryRoot::CurrentUser, kSettingsKey);
  // The in-memory paused flag is used when the key does not open or has no `Status`. Any published
  // value other than 1 counts as playing.
  uint32_t status = playback.paused ? 1 : 0;
  if (key) key.ReadDword(u"Status", status);
  view.playState = status == 1 ? plugin::kPlayStatePaused : plugin::kPlayStatePlaying;
  view.title = PublishedText(key, u"CurrentTitle");
  view.artist = PublishedText(key, u"CurrentArtist");
  view.album = PublishedText(key, u"CurrentAlbumName");
  const std::u16string cover = PublishedText(key, u"CurrentAlbum");
  // The published cover is a device path and is turned into a host path for the plug-ins.
  if (!cover.empty()) view.coverFile = platform::text::FromUtf8(files.HostPath(cover).string());
  // HasCurrent was checked above, so currentIndex addresses an existing entry.
  view.path = playback.queue.entries[static_cast<size_t>(playback.queue.currentIndex)].path;
  view.durationSeconds = playback.durationSeconds;
  view.positionSeconds = playback.positionSeconds;
  return view;
}

}  // namespace mivo
