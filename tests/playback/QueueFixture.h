// A program state on a simulated device with the scripted player (every song lasts 200 s), the
// queue wired to it as at start-up, and a small library of three album folders:
// A holds 3 songs (queue 0..2), B holds 2 (3..4), C holds 1 (5).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/AppTestSupport.h"
#include "app/Timers.h"
#include "platform/ScriptedPlayerControl.h"
#include "playback/PlayQueue.h"
#include "playback/PlaybackWiring.h"
#include "playback/PlayerEngine.h"
#include "playback/Shuffle.h"

namespace mivo::test {

inline const std::vector<std::u16string> kLibrary = {
    u"\\Music\\A\\1.mp3", u"\\Music\\A\\2.mp3", u"\\Music\\A\\3.mp3",
    u"\\Music\\B\\1.mp3", u"\\Music\\B\\2.mp3", u"\\Music\\C\\1.mp3",
};

class QueueFixture : public ::testing::Test {
 protected:
  QueueFixture() : app(*device, hooks) {
    for (const std::u16string& song : kLibrary) WriteFile(device.Host(song), "not really music");
    app.library.LibrarySongs = kLibrary;
    app.process.mainWindow = device->Windows().CreateWindow(
        u"Mivo", u"Mivo", platform::WS_DISABLED,
        [this](platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) -> intptr_t {
          if (message == platform::WM_COMMAND) {
            RunHook(app.windowHooks.PlayerNotice, static_cast<uint32_t>(wParam));
            return 0;
          }
          if (message == platform::WM_TIMER && wParam == kTimerPosition) {
            RunHook(app.windowHooks.ReadPlayingPosition);
            return 0;
          }
          return device->Windows().DefWindowProc(window, message, wParam, lParam);
        });
    auto make = [this]() -> std::unique_ptr<platform::PlayerControl> {
      auto made = std::make_unique<platform::ScriptedPlayerControl>(device->Time(), device->Files(),
                                                                    [](std::u16string_view) { return 200; });
      player = made.get();
      return made;
    };
    std::u16string error;
    if (!CreatePlaybackEngine(app, make, error)) throw std::runtime_error("no player");
    app.playback.requests.SyncLists = [this](std::u16string_view path) { synced.emplace_back(path); };
  }

  // The whole library in the queue, not as a chosen list; `index` starts playing.
  void PlayLibraryAt(int32_t index, uint8_t repeat = kRepeatNone, uint8_t shuffle = kShuffleOff) {
    app.settings.RepeatAlbum = repeat;
    app.settings.PlayShuffle = shuffle;
    for (const std::u16string& song : kLibrary) app.playback.queue.entries.push_back(QueueEntry{song, 0, 0});
    ASSERT_TRUE(Queue().SetPlayMusic(kLibrary[static_cast<size_t>(index)]));
    Run();
  }

  // What the player and the clock bring within `ms`, handled by the main window.
  void Run(uint32_t ms = 0) {
    player->Poll();
    device->Windows().RunPending();
    if (ms > 0) device->Windows().RunFor(ms);
    player->Poll();
    device->Windows().RunPending();
  }

  PlayQueue Queue() { return PlayQueue(app); }
  int32_t Index() const { return app.playback.queue.currentIndex; }
  int32_t GroupIndex() const { return app.playback.queue.group.index; }
  std::string LastUrl() const {
    const auto& calls = player->Calls();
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
    uint32_t value = 0xDEAD;
    device.SettingsKey().ReadDword(name, value);
    return value;
  }

  SimulatedDevice device;
  SubsystemHooks hooks;
  AppState app;
  platform::ScriptedPlayerControl* player = nullptr;
  std::vector<std::u16string> synced;
};

inline std::string Utf8(std::u16string_view text) { return platform::text::ToUtf8(text); }

}  // namespace mivo::test
