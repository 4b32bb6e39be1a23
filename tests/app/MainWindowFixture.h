// A running main window on a simulated device, driven through its message loop on the manual
// clock. The main-window hooks write one line each into `calls` ("LoadNorRMusic", "SwitchDisplay
// off", "SeekTo 115"), so a test sees what the procedure set off and in which order; the player's
// volume stays the one start-up wired in, and the flick steps of timer 1029 are only counted.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/MainWindowProcedure.h"
#include "app/Timers.h"

namespace mivo::test {

// Counts the redraws and clock refreshes that the periodic timers cause.
class CountingHooks : public SubsystemHooks {
 public:
  void RedrawScreen(AppState& app) override {
    ++redraws;
    SubsystemHooks::RedrawScreen(app);
  }
  void RefreshClockText(AppState&) override { ++clockRefreshes; }

  int redraws = 0;
  int clockRefreshes = 0;
};

class MainWindowFixture : public testing::Test {
 protected:
  MainWindowFixture() {
    app.presentation.headless = true;
    main = windows.CreateWindow(u"Mivo", u"Mivo", platform::WS_DISABLED,
                                [this](platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                                       intptr_t lParam) { return MainWindowProcedure(app, window, message, wParam, lParam); });
    // Past start-up and the focus it gives the window: from here on it runs as the user sees it,
    // with a song playing.
    windows.RunFor(100);
    // Start-up wired the subsystems in; the recorders take their place.
    RecordHooks();
    app.playback.paused = false;
    calls.clear();
  }
  ~MainWindowFixture() override {
    if (windows.IsWindow(main)) windows.SendMessage(main, platform::WM_CLOSE, 0, 0);
  }

  void Post(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0) {
    windows.PostMessage(main, message, wParam, lParam);
    windows.RunPending();
  }
  void Command(uintptr_t id, intptr_t lParam = 0) { Post(platform::WM_COMMAND, id, lParam); }
  void KeyDown(uint32_t key) { Post(platform::WM_KEYDOWN, key); }
  void KeyUp(uint32_t key) { Post(platform::WM_KEYUP, key); }
  void Key(uint32_t key) {
    KeyDown(key);
    KeyUp(key);
  }
  void Run(uint32_t ms) { windows.RunFor(ms); }
  uint32_t Now() { return device->Time().TickCount(); }

  // The display as the power subsystem switches it.
  void DisplayOn() {
    app.window.displayOff = false;
    app.window.displayOnTick = Now();
  }

  std::optional<uint32_t> StoredDword(std::u16string_view name) {
    uint32_t value = 0;
    if (device.SettingsKey().ReadDword(name, value) != platform::ERROR_SUCCESS) return std::nullopt;
    return value;
  }

  SimulatedDevice device;
  CountingHooks hooks;
  AppState app{*device, hooks};
  platform::WindowSystem& windows = device->Windows();
  platform::WindowHandle main = 0;
  std::vector<std::string> calls;
  int flickSteps = 0;  // timer 1029 runs all the time, so its steps are counted, not listed

 private:
  void RecordHooks() {
    MainWindowHooks& h = app.windowHooks;
    auto note = [this](const char* name) { return [this, name] { calls.emplace_back(name); }; };
    auto noteValue = [this](const char* name) {
      return [this, name](auto value) { calls.push_back(std::string(name) + " " + std::to_string(value)); };
    };
    h.PauseMusic = note("PauseMusic");
    h.LoadNorRMusic = note("LoadNorRMusic");
    h.Prev = note("Prev");
    h.LoadRandomMusic = note("LoadRandomMusic");
    h.PrevFolderGroup = note("PrevFolderGroup");
    h.NextFolderGroup = note("NextFolderGroup");
    h.ResumeLastSong = note("ResumeLastSong");
    h.ReadPlayingPosition = note("ReadPlayingPosition");
    h.ResetIdleTimer = note("ResetIdleTimer");
    h.ApplySavedSystemVolume = note("ApplySavedSystemVolume");
    h.ReadOperator = note("ReadOperator");
    h.ReadRingerProfile = note("ReadRingerProfile");
    h.ApplyOrientation = [this] { calls.push_back("ApplyOrientation " + std::to_string(app.window.pendingOrientation)); };
    h.StartShakePolling = note("StartShakePolling");
    h.HookRemoteWindows = note("HookRemoteWindows");
    h.AdvanceFlick = [this] { ++flickSteps; };
    h.RedrawTimeDisplay = note("RedrawTimeDisplay");
    h.RestartTextAnimations = note("RestartTextAnimations");
    h.PlayerNotice = noteValue("PlayerNotice");
    h.SeekTo = noteValue("SeekTo");
    h.MoveLayoutRotation = noteValue("MoveLayoutRotation");
    h.AlbumFlowOpening = [this](bool last) { calls.push_back(last ? "AlbumFlowOpening last" : "AlbumFlowOpening"); };
    auto noteTouch = [this](const char* name) {
      return [this, name](int x, int y) {
        calls.push_back(std::string(name) + " " + std::to_string(x) + "," + std::to_string(y));
      };
    };
    h.TouchPress = noteTouch("TouchPress");
    h.TouchMove = noteTouch("TouchMove");
    h.TouchRelease = noteTouch("TouchRelease");
    // Keeps the display-off flag and the display-on tick as the power subsystem does.
    h.SwitchDisplay = [this](bool on) {
      calls.emplace_back(on ? "SwitchDisplay on" : "SwitchDisplay off");
      app.window.displayOff = !on;
      if (on) app.window.displayOnTick = Now();
    };
  }
};

}  // namespace mivo::test
