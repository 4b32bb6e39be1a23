// The play queue on a simulated device with the scripted player (every song lasts 200 s), wired as
// at start-up, and a small library of three album folders:
// A holds 3 songs (queue 0..2), B holds 2 (3..4), C holds 1 (5).
// A fixture may hand in a player of its own instead (`player` is then null).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/ScreenState.h"
#include "common/TimerIds.h"
#include "library/LibraryState.h"
#include "platform/ScriptedPlayerControl.h"
#include "platform/Text.h"
#include "playback/NowPlayingPublisher.h"
#include "playback/PlayQueue.h"
#include "playback/PlayerEngine.h"
#include "support/SimulatedDevice.h"

namespace mivo::test {

// Six songs in three folders. A song's queue index is its place in this list, so A holds indices 0
// to 2, B holds 3 and 4, and C holds 5.
inline const std::vector<std::u16string> kLibrary = {
    u"\\Music\\A\\1.mp3", u"\\Music\\A\\2.mp3", u"\\Music\\A\\3.mp3",
    u"\\Music\\B\\1.mp3", u"\\Music\\B\\2.mp3", u"\\Music\\C\\1.mp3",
};

// The groups the queue works on, under the names the program's state gives them.
struct QueueParts {
  PlaybackState playback;
  Settings settings;
  LibraryState library;
  ScreenAndTouch screen;
  struct {
    // Only the program folder is held here, filled from the device in the fixture's constructor.
    std::u16string programFolder;
  } process;
};

// The queue's and the engine's host: the screens as the program switches them, and the lists'
// current song recorded.
class QueueFixtureHost : public QueueHost, public PlayerEngineHost {
 public:
  // One object serves as both the queue's and the engine's host. The registry given here is where
  // paused state and the current song are published.
  QueueFixtureHost(QueueParts& app, platform::Registry& registry) : app_(app), registry_(registry) {}
  // Must be called before the engine reports a failure, since the three failure callbacks
  // dereference queue_; the constructor calls it before the player exists.
  void SetQueue(PlayQueue& queue) { queue_ = &queue; }

  void ShowNowPlaying() override {
    // previousScreen changes only when arriving from another screen, so a repeated call keeps the
    // screen that came before Now Playing.
    if (app_.screen.screen != ScreenState::NowPlaying) app_.screen.previousScreen = app_.screen.screen;
    app_.screen.screen = ScreenState::NowPlaying;
  }
  bool SongsScreenShown() const override { return app_.screen.screen == ScreenState::Songs; }
  void SyncLists(std::u16string_view path) override { synced.emplace_back(path); }
  void LoadAlbumArt() override {}
  void ChangeCover(int) override {}
  void UpdateHeaderButtons() override {}
  void RedrawPlayModeButtons() override {}
  void FolderGroupLayout() override {}
  void RedrawTimeDisplay() override {}
  void RedrawScreen() override {}
  void AssignAlbumFlow() override {}

  void RecordSystemVolume() override {}
  void ShowNowPlayingLoaded() override { app_.playback.currentSongPresent = true; }
  // Qualified so the call reaches the free function; unqualified, the name would find this member
  // and call itself.
  void PublishPaused(bool paused) override { mivo::PublishPaused(registry_, paused); }
  void SetAudioPower(bool on) override { app_.playback.audioPowered = on; }
  void ShowSong(const TagInfo* tags) override { PublishSong(registry_, tags); }
  void ShowItemInfo(std::u16string_view, std::u16string_view) override {}
  void LayOutTexts() override {}
  void RedrawTimes() override {}
  // The engine's failure and end callbacks are passed on to the real queue, so queue tests see the
  // queue's own reaction.
  void LoadNorRMusic() override { queue_->LoadNorRMusic(); }
  void PauseAfterOutputFailure() override { queue_->PauseMusic(); }
  void StopAfterFailures() override { queue_->FullStop(); }

  std::vector<std::u16string> synced;

 private:
  QueueParts& app_;
  platform::Registry& registry_;
  PlayQueue* queue_ = nullptr;
};

class QueueFixture : public ::testing::Test {
 protected:
  // Delegates with a null factory, which selects the scripted player.
  QueueFixture() : QueueFixture(nullptr) {}
  // `makePlayer` makes the player; null: the scripted one.
  explicit QueueFixture(const PlayerFactory& makePlayer) {
    app.process.programFolder = device->ProgramFolder();
    // Every library song exists on the device before the queue or the player touch it.
    for (const std::u16string& song : kLibrary) WriteFile(device.Host(song), "not really music");
    app.library.LibrarySongs = kLibrary;
    host.SetQueue(queue);
    main = device->Windows().CreateWindow(
        u"Mivo", u"Mivo", platform::WS_DISABLED,
        [this](platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) -> intptr_t {
          // WM_COMMAND always returns 0 here, whether or not OnCommand handled it, unlike
          // PlayerEngineTest's procedure.
          if (message == platform::WM_COMMAND) {
            app.playback.engine->OnCommand(static_cast<uint32_t>(wParam));
            return 0;
          }
          if (message == platform::WM_TIMER && wParam == kTimerPosition) {
            app.playback.engine->OnProgressTimer();
            return 0;
          }
          return device->Windows().DefWindowProc(window, message, wParam, lParam);
        });
    // Records the player only when the scripted factory is used; with a fixture's own factory,
    // player stays null, and the helpers that read its calls must not be used.
    auto scripted = [this]() -> std::unique_ptr<platform::PlayerControl> {
      auto made = std::make_unique<platform::ScriptedPlayerControl>(device->Time(), device->Files(),
                                                                    [](std::u16string_view) { return 200; });
      player = made.get();
      return made;
    };
    const PlayerFactory make = makePlayer ? makePlayer : PlayerFactory(scripted);
    // The tag reader is created before the engine, which keeps a reference to it.
    app.playback.tagReader = std::make_unique<TagReader>(device->Files());
    app.playback.engine =
        std::make_unique<PlayerEngine>(*device, app.settings, app.playback, *app.playback.tagReader, host);
    app.playback.engine->Configure(device->Properties().osMinor, 0);
    // Throwing from the constructor makes gtest fail the test before its body runs.
    if (app.playback.engine->InitWMP(main, make) != 0) throw std::runtime_error("no player");
  }

  // The whole library in the queue, not as a chosen list; `index` starts playing.
  void PlayLibraryAt(int32_t index, uint8_t repeat = kRepeatNone, uint8_t shuffle = kShuffleOff) {
    // The repeat and shuffle settings are set before the queue is filled and play starts, so the
    // start already sees them.
    app.settings.RepeatAlbum = repeat;
    app.settings.PlayShuffle = shuffle;
    // Appends, so the queue holds exactly the six songs only if it was empty; index must lie in 0
    // to 5.
    for (const std::u16string& song : kLibrary) app.playback.queue.entries.push_back(QueueEntry{song, 0, 0});
    ASSERT_TRUE(Queue().SetPlayMusic(kLibrary[static_cast<size_t>(index)]));
    Run();
  }

  // What the player and the clock bring within `ms`, handled by the main window.
  void Run(uint32_t ms = 0) {
    // Same order as the engine test's Run, but the player is polled only when it is the scripted
    // one.
    if (player != nullptr) player->Poll();
    device->Windows().RunPending();
    if (ms > 0) device->Windows().RunFor(ms);
    if (player != nullptr) player->Poll();
    device->Windows().RunPending();
  }

  PlayQueue& Queue() { return queue; }
  int32_t Index() const { return app.playback.queue.currentIndex; }
  int32_t GroupIndex() const { return app.playback.queue.group.index; }
  std::string LastUrl() const {
    const auto& calls = player->Calls();
    // Searches from the most recent call backwards; substr(8) drops the 8 characters of "put_URL "
    // (seven letters and a space). Returns an empty string when no load was made.
    auto url = std::find_if(calls.rbegin(), calls.rend(), [](const std::string& c) { return c.starts_with("put_URL "); });
    return url == calls.rend() ? "" : url->substr(8);
  }
  size_t Loads() const {
    return static_cast<size_t>(std::count_if(player->Calls().begin(), player->Calls().end(),
                                             [](const std::string& c) { return c.starts_with("put_URL "); }));
  }
  std::u16string SettingString(std::u16string_view name) {
    std::u16string text;
    device.SettingsKey().ReadString(name, text);
    return text;
  }
  uint32_t SettingDword(std::u16string_view name) {
    // If the read leaves value untouched, 0xDEAD comes back, which a stored 0 cannot be confused
    // with.
    uint32_t value = 0xDEAD;
    device.SettingsKey().ReadDword(name, value);
    return value;
  }

  // Declaration order matters: host needs app and the device's registry, queue needs host, and the
  // constructor body uses all of them.
  SimulatedDevice device;
  QueueParts app;
  QueueFixtureHost host{app, device->Reg()};
  PlayQueue queue{app.playback, app.settings, app.library, *device, host};
  platform::WindowHandle main = 0;
  platform::ScriptedPlayerControl* player = nullptr;
  // A reference to the host's list, so tests read synced paths directly.
  std::vector<std::u16string>& synced = host.synced;
};

inline std::string Utf8(std::u16string_view text) { return platform::text::ToUtf8(text); }

}  // namespace mivo::test
