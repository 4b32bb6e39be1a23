#include "app/StateDump.h"

#include <cstdio>

#include "app/AppState.h"
#include "platform/Text.h"

namespace mivo {

namespace {

// A path as one line: control characters (C0, DEL and C1) and '%' itself become %XX of their UTF-8
// bytes, so that a file name holding a line break cannot split the line and the text reads back
// exactly.
std::string EscapedForDump(std::u16string_view path) {
  auto plain = [](char16_t c) { return c >= 0x20 && c != u'%' && (c < 0x7F || c > 0x9F); };
  std::string out;
  size_t i = 0;
  while (i < path.size()) {
    size_t run = i;
    while (run < path.size() && plain(path[run])) ++run;
    out += platform::text::ToUtf8(path.substr(i, run - i));  // whole runs keep surrogate pairs together
    if (run == path.size()) break;
    for (unsigned char byte : platform::text::ToUtf8(path.substr(run, 1))) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", byte);
      out += hex;
    }
    i = run + 1;
  }
  return out;
}

}  // namespace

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
  // Now Playing: the information overlay shown, the album's songs on the back of the cover.
  add("overlay", app.screen.infoOverlayShown ? 1 : 0);
  add("back", screens.nowPlaying.backShown ? 1 : 0);
  add("call", app.phone.callActive ? 1 : 0);
  add("minimized", app.device.Windows().IsWindowMinimized(app.process.mainWindow) ? 1 : 0);
  // The display panel, the shakes recognised, the tilt samples a simulated device still holds, and
  // the device's sound type and packed wave-output volume.
  add("display", app.power.displayOff.load() ? 0 : 1);
  add("shakes", app.sensors.shakes.load());
  platform::Device& device = app.device;
  add("tilts", device.SimulatedSensors() ? device.SimulatedSensors()->PendingTilts() : 0);
  add("sound_type", device.Volume().SoundType().value_or(0));
  add("system_volume", device.Volume().WaveVolume().value_or(0));
  add("gl", FlowDrawsWithOpenGl(app.presentation) ? 1 : 0);
  add("flow", app.presentation.albumFlow.flow.current);
  const PlayQueueState& queue = playback.queue;
  const bool loaded = playback.currentSongPresent && queue.HasCurrent();
  std::u16string current = loaded ? queue.entries[static_cast<size_t>(queue.currentIndex)].path : u"";
  line += " current=" + EscapedForDump(current);
  return line;
}

}  // namespace mivo
