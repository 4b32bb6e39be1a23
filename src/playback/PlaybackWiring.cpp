/*
 * Creates the player engine with its tag reader and engine host, and ties the main window's and
 * library's hooks to queue, shuffle and engine calls. The engine host and the queue hooks build a
 * PlayQueue or Shuffle from AppState on each call, so they keep no queue state of their own. The
 * hooks hold `app` and the engine by reference, so both must outlive them.
 */
#include "playback/PlaybackWiring.h"

#include "app/AppState.h"
#include "library/TagReader.h"
#include "platform/PlayerFactory.h"
#include "platform/Text.h"
#include "playback/NowPlayingPublisher.h"
#include "playback/PlayQueue.h"
#include "playback/PlayerEngine.h"
#include "playback/Resume.h"
#include "playback/Shuffle.h"

namespace mivo {

namespace {

// What the engine asks of the rest of the program, answered by the queue and the publisher.
class QueueEngineHost final : public PlayerEngineHost {
 public:
  explicit QueueEngineHost(AppState& app) : app_(app) {}

  void RecordSystemVolume() override { app_.hooks.RecordSystemVolume(app_); }
  void ShowNowPlayingLoaded() override {
    // Only the first notice after leaving the loaded state sets the flag and updates the header
    // buttons.
    if (app_.playback.currentSongPresent) return;
    app_.playback.currentSongPresent = true;
    RunHook(app_.playback.requests.UpdateHeaderButtons);
  }
  void PublishPaused(bool paused) override { mivo::PublishPaused(app_.device.Reg(), paused); }
  void SetAudioPower(bool on) override { app_.playback.audioPowered = on; }
  void ShowSong(const TagInfo* tags) override {
    // The song is published to the settings key before the screen's texts are shown.
    PublishSong(app_.device.Reg(), tags);
    RunHook(app_.playback.requests.ShowSongTexts, tags);
  }
  void LoadNorRMusic() override { PlayQueue(app_).LoadNorRMusic(); }

 private:
  AppState& app_;
};

platform::DurationSource TagReaderDurations(platform::Device& device) {
  // A reader of its own: the player may ask while the engine's reader has a file open.
  auto reader = std::make_shared<TagReader>(device.Files());
  return [reader](std::u16string_view path) {
    // A file that does not open reports 0 seconds, and the reader is closed either way. It is held
    // as shared, so every copy of the source uses one reader.
    const int seconds = reader->Open(path) ? reader->DurationSeconds() : 0;
    reader->Close();
    return seconds;
  };
}

void WireQueueHooks(AppState& app) {
  MainWindowHooks& hooks = app.windowHooks;
  hooks.PauseMusic = [&app] { PlayQueue(app).PauseMusic(); };
  hooks.LoadNorRMusic = [&app] { PlayQueue(app).LoadNorRMusic(); };
  hooks.Prev = [&app] { PlayQueue(app).Prev(); };
  hooks.LoadRandomMusic = [&app] {
    PlayQueue queue(app);
    if (!queue.State().HasCurrent()) return;
    Shuffle(app).LoadRandomMusic(queue.Current().playMark, +1, false);
  };
  hooks.PrevFolderGroup = [&app] { PlayQueue(app).PrevFolderGroup(); };
  hooks.NextFolderGroup = [&app] { PlayQueue(app).NextFolderGroup(); };
  hooks.ResumeLastSong = [&app] { ResumeLastSong(app); };
  app.library.hooks.fullStop = [&app] { PlayQueue(app).FullStop(); };
  // Empties the queue and resets the index without stopping the engine or touching the folder
  // group.
  app.library.hooks.clearPlayList = [&app] {
    app.playback.queue.entries.clear();
    app.playback.queue.currentIndex = 0;
  };
}

void WireEngineHooks(AppState& app) {
  MainWindowHooks& hooks = app.windowHooks;
  // The engine must exist, and WirePlaybackHooks calls this only when it does.
  PlayerEngine& engine = *app.playback.engine;
  hooks.PlayerNotice = [&engine](uint32_t command) { engine.OnCommand(command); };
  hooks.ReadPlayingPosition = [&engine] { engine.OnProgressTimer(); };
  // Sets the target and the pending flag, then applies the seek at once.
  hooks.SeekTo = [&engine](uint32_t seconds) {
    engine.State().seekTarget = seconds;
    engine.State().seekPending = true;
    engine.ApplyPendingSeek();
  };
  // Returns the volume the player reports after the change. Without a player, the requested value
  // comes back unchanged.
  hooks.SetPlayerVolume = [&engine](uint32_t volume) -> uint32_t {
    platform::PlayerControl* player = engine.Player();
    if (player == nullptr) return volume;
    player->get_settings().put_volume(static_cast<int32_t>(volume));
    return static_cast<uint32_t>(player->get_settings().get_volume());
  };
}

}  // namespace

bool CreatePlaybackEngine(AppState& app, std::u16string& error) {
  platform::Device& device = app.device;
  // The command line's player choice wins, and otherwise the device's default is used.
  const platform::PlayerKind kind = app.playback.playerKind.value_or(platform::DefaultPlayerKind(device));
  platform::DurationSource durations = TagReaderDurations(device);
  std::string failure;
  auto makePlayer = [&device, kind, &durations, &failure] {
    return platform::MakePlayerControl(device, kind, durations, failure);
  };
  if (CreatePlaybackEngine(app, makePlayer, error)) return true;
  // A failure text from the factory replaces the generic message.
  if (!failure.empty()) error = platform::text::FromUtf8(failure);
  return false;
}

bool CreatePlaybackEngine(AppState& app, const PlayerFactory& makePlayer, std::u16string& error) {
  platform::Device& device = app.device;
  PlaybackState& playback = app.playback;
  // The reader and the host are made first, because the engine keeps references to both.
  playback.tagReader = std::make_unique<TagReader>(device.Files());
  playback.engineHost = std::make_unique<QueueEngineHost>(app);
  playback.engine = std::make_unique<PlayerEngine>(device, app.settings, playback, *playback.tagReader,
                                                   *playback.engineHost);
  PlayerEngineState& engineState = playback.engine->State();
  engineState.osMinor = device.Properties().osMinor;
  // Seeded from the saved position and the saved play identity.
  engineState.seekTarget = app.settings.LastDuration;
  playback.queue.identityCounter = static_cast<int32_t>(app.settings.LastPlayIdentity);
  // A nonzero result means failure. The hooks stay unwired, while the engine that was made stays
  // in the playback state.
  if (playback.engine->InitWMP(app.process.mainWindow, makePlayer) != 0) {
    error = u"The player could not be started.";
    return false;
  }
  WirePlaybackHooks(app);
  return true;
}

void WirePlaybackHooks(AppState& app) {
  WireQueueHooks(app);
  if (app.playback.engine) WireEngineHooks(app);
}

}  // namespace mivo
