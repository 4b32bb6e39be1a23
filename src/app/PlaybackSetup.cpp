/*
 * Builds the playback engine. The first overload chooses the player kind (the stored choice, else
 * the device default), gives the player a duration source backed by its own tag reader, and passes
 * a factory around `MakePlayer` to the second. The second makes the tag reader and engine,
 * restores settings, and starts the player.
 */
#include "app/PlaybackSetup.h"

#include "app/AppState.h"
#include "library/TagReader.h"
#include "platform/Text.h"
#include "playback/PlayerEngine.h"

namespace mivo {

namespace {

platform::DurationSource TagReaderDurations(platform::Device& device) {
  // A reader of its own: the player may ask while the engine's reader has a file open.
  auto reader = std::make_shared<TagReader>(device.Files());
  return [reader](std::u16string_view path) {
    // A file that cannot be opened reports 0 seconds; the reader is closed either way.
    const int seconds = reader->Open(path) ? reader->DurationSeconds() : 0;
    reader->Close();
    return seconds;
  };
}

}  // namespace

bool CreatePlaybackEngine(AppState& app, PlayerEngineHost& host, std::u16string& error) {
  platform::Device& device = app.device;
  const platform::PlayerKind kind = app.playback.playerKind.value_or(device.DefaultPlayerKind());
  platform::DurationSource durations = TagReaderDurations(device);
  std::string failure;
  auto makePlayer = [&device, kind, &durations, &failure] {
    return device.MakePlayer(kind, durations, failure);
  };
  if (CreatePlaybackEngine(app, host, makePlayer, error)) return true;
  // A message from the player factory replaces the generic error, converted from UTF-8.
  if (!failure.empty()) error = platform::text::FromUtf8(failure);
  return false;
}

bool CreatePlaybackEngine(AppState& app, PlayerEngineHost& host, const PlayerFactory& makePlayer,
                          std::u16string& error) {
  platform::Device& device = app.device;
  PlaybackState& playback = app.playback;
  // The reader is made first because the engine is built with a reference to it.
  playback.tagReader = std::make_unique<TagReader>(device.Files());
  playback.engine = std::make_unique<PlayerEngine>(device, app.settings, playback, *playback.tagReader, host);
  playback.engine->Configure(device.Properties().osMinor, app.settings.LastDuration);
  playback.queue.identityCounter = static_cast<int32_t>(app.settings.LastPlayIdentity);
  // A nonzero result is a failure; the reader and engine stay in the playback state.
  if (playback.engine->InitWMP(app.process.mainWindow, makePlayer) != 0) {
    error = u"The player could not be started.";
    return false;
  }
  return true;
}

}  // namespace mivo
