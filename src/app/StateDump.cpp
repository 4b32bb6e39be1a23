#include "app/StateDump.h"

#include "app/AppState.h"
#include "platform/Text.h"

namespace mivo {

std::string StateDumpLine(const AppState& app) {
  const PlaybackState& playback = app.playback;
  std::string line;
  auto add = [&line](const char* key, auto value) {
    if (!line.empty()) line += ' ';
    line += key;
    line += '=';
    line += std::to_string(value);
  };
  add("screen", static_cast<int>(app.screen.screen));
  add("queue_count", playback.queue.Count());
  add("queue_index", playback.queue.currentIndex);
  add("paused", playback.paused ? 1 : 0);
  add("position", playback.positionSeconds);
  add("duration", playback.durationSeconds);
  add("volume", app.settings.MusicVolume);
  add("shuffle", static_cast<int>(app.settings.PlayShuffle));
  add("repeat", static_cast<int>(app.settings.RepeatAlbum));
  add("songs", app.library.SongCount());
  add("albums", app.library.AlbumCount());
  // The list shown: its sub-list, its rows (special rows included) and its scroll offset.
  const ScreensState& screens = app.presentation.screens;
  const std::optional<ListId> shown = ShownListOf(screens, app.screen.screen);
  const ListView* list = shown ? &screens.lists[static_cast<size_t>(*shown)] : nullptr;
  add("sub", SubStateOf(screens, app.screen.screen));
  add("rows", list ? list->rowCount() : 0);
  add("offset", list ? list->offset() : 0);
  add("panel", static_cast<int>(screens.panel));
  add("call", app.phone.callActive ? 1 : 0);
  add("minimized", app.device.Windows().IsWindowMinimized(app.process.mainWindow) ? 1 : 0);
  const PlayQueueState& queue = playback.queue;
  const bool loaded = playback.currentSongPresent && queue.HasCurrent();
  std::u16string current = loaded ? queue.entries[static_cast<size_t>(queue.currentIndex)].path : u"";
  line += " current=" + platform::text::ToUtf8(current);
  return line;
}

}  // namespace mivo
