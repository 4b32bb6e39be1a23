// A running main window on a simulated device, driven through its message loop on the manual
// clock. The main window's requests write one line each into `calls` ("LoadNorRMusic", "SwitchDisplay
// off", "SeekTo 115"), so a test sees what the procedure set off and in which order; the player's
// volume stays the one start-up wired in, and the flick steps of timer 1029 are only counted.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/MainWindowProcedure.h"
#include "app/Subsystems.h"
#include "app/Timers.h"

namespace mivo::test {

// The subsystems, with the redraws and clock refreshes of the periodic timers counted. Once
// `recording` is set, what the main window sets off is written into `calls` instead of being done
// (the player's volume and the redraws still go to the subsystems).
class WatchingSubsystems : public Subsystems {
 public:
  using Subsystems::Subsystems;

  void RedrawScreen() override {
    ++redraws;
    Subsystems::RedrawScreen();
  }
  void RefreshClockText() override { ++clockRefreshes; }

  void PauseMusic() override { Note("PauseMusic", [this] { Subsystems::PauseMusic(); }); }
  void LoadNorRMusic() override { Note("LoadNorRMusic", [this] { Subsystems::LoadNorRMusic(); }); }
  void Prev() override { Note("Prev", [this] { Subsystems::Prev(); }); }
  void LoadRandomMusic() override { Note("LoadRandomMusic", [this] { Subsystems::LoadRandomMusic(); }); }
  void PrevFolderGroup() override { Note("PrevFolderGroup", [this] { Subsystems::PrevFolderGroup(); }); }
  void NextFolderGroup() override { Note("NextFolderGroup", [this] { Subsystems::NextFolderGroup(); }); }
  void ResumeLastSong() override { Note("ResumeLastSong", [this] { Subsystems::ResumeLastSong(); }); }
  void ReadPlayingPosition() override { Note("ReadPlayingPosition", [this] { Subsystems::ReadPlayingPosition(); }); }
  void ResetIdleTimer() override { Note("ResetIdleTimer", [this] { Subsystems::ResetIdleTimer(); }); }
  void ApplySavedSystemVolume() override {
    Note("ApplySavedSystemVolume", [this] { Subsystems::ApplySavedSystemVolume(); });
  }
  void ReadOperator() override { Note("ReadOperator", [this] { Subsystems::ReadOperator(); }); }
  void ReadRingerProfile() override { Note("ReadRingerProfile", [this] { Subsystems::ReadRingerProfile(); }); }
  void ApplyOrientation() override {
    Note("ApplyOrientation " + std::to_string(app_.sensors.pendingOrientation), [this] { Subsystems::ApplyOrientation(); });
  }
  void StartShakePolling() override { Note("StartShakePolling", [this] { Subsystems::StartShakePolling(); }); }
  void HookRemoteWindows() override { Note("HookRemoteWindows", [this] { Subsystems::HookRemoteWindows(); }); }
  // Whether the screen still moves after a redraw tick, as a test sets it (moving: timer 1029 keeps
  // running, as it did before still screens let it stop).
  bool ScreenMoving() override { return screenMoving; }
  bool screenMoving = true;
  void AdvanceFlick() override {
    // Timer 1029 runs all the time, so its steps are counted, not listed.
    if (recording) ++flickSteps;
  }
  void RedrawTimeDisplay() override { Note("RedrawTimeDisplay", [this] { Subsystems::RedrawTimeDisplay(); }); }
  void RestartTextAnimations() override {
    Note("RestartTextAnimations", [this] { Subsystems::RestartTextAnimations(); });
  }
  void PlayerNotice(uint32_t command) override {
    Note("PlayerNotice " + std::to_string(command), [this, command] { Subsystems::PlayerNotice(command); });
  }
  void SeekTo(uint32_t seconds) override {
    Note("SeekTo " + std::to_string(seconds), [this, seconds] { Subsystems::SeekTo(seconds); });
  }
  void MoveLayoutRotation(uint8_t code) override {
    Note("MoveLayoutRotation " + std::to_string(code), [this, code] { Subsystems::MoveLayoutRotation(code); });
  }
  void AlbumFlowOpening(bool last) override {
    Note(last ? "AlbumFlowOpening last" : "AlbumFlowOpening", [this, last] { Subsystems::AlbumFlowOpening(last); });
  }
  void TouchPress(int x, int y) override { NoteTouch("TouchPress", x, y); }
  void TouchMove(int x, int y) override { NoteTouch("TouchMove", x, y); }
  void TouchRelease(int x, int y) override { NoteTouch("TouchRelease", x, y); }
  void WheelTurned(int x, int y, int delta) override {
    NoteTouch(("WheelTurned " + std::to_string(delta)).c_str(), x, y);
  }
  void GoBack() override { Note("GoBack", [this] { Subsystems::GoBack(); }); }
  // Keeps the display-off flag and the display-on tick as the power subsystem does.
  void SwitchDisplay(bool on) override {
    if (!recording) return Subsystems::SwitchDisplay(on);
    calls.emplace_back(on ? "SwitchDisplay on" : "SwitchDisplay off");
    app_.power.displayOff = !on;
    if (on) app_.power.displayOnTick = app_.device.Time().TickCount();
  }

  // The answers the screens and the player would give, as a test sets them.
  uint32_t SetPlayerVolume(uint32_t volume) override {
    return playerVolume ? playerVolume(volume) : Subsystems::SetPlayerVolume(volume);
  }
  bool InfoOverlayFading() const override { return overlayFading; }
  bool OutputKeepsDisplayUpright() const override { return keepsDisplayUpright; }
  bool OutputUsesOpenGl() const override { return usesOpenGl; }

  std::function<uint32_t(uint32_t)> playerVolume;
  bool overlayFading = false;
  bool keepsDisplayUpright = false;
  bool usesOpenGl = false;

  bool recording = false;
  std::vector<std::string> calls;
  int redraws = 0;
  int clockRefreshes = 0;
  int flickSteps = 0;

 private:
  template <class Work>
  void Note(const std::string& call, Work work) {
    if (recording) {
      calls.push_back(call);
    } else {
      work();
    }
  }
  void NoteTouch(const char* name, int x, int y) {
    if (recording) calls.push_back(std::string(name) + " " + std::to_string(x) + "," + std::to_string(y));
  }
};

class MainWindowFixture : public testing::Test {
 protected:
  MainWindowFixture() {
    main = windows.CreateWindow(u"Mivo", u"Mivo", platform::WS_DISABLED,
                                [this](platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                                       intptr_t lParam) {
                                  return MainWindowProcedure(app, hooks, window, message, wParam, lParam);
                                });
    // Past start-up and the focus it gives the window: from here on it runs as the user sees it,
    // with a song playing.
    windows.RunFor(100);
    // From here on the main window's requests are recorded instead of done.
    hooks.recording = true;
    app.playback.paused = false;
  }
  ~MainWindowFixture() override {
    if (windows.IsWindow(main)) windows.SendMessage(main, platform::WM_CLOSE, 0, 0);
  }

  void Post(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0) {
    windows.PostMessage(main, message, wParam, lParam);
    windows.RunPending();
  }
  void Command(uintptr_t id, intptr_t lParam = 0) { Post(platform::WM_COMMAND, id, lParam); }
  // The volume of the player's stream, and the setting that follows it.
  void SetVolume(uint32_t volume) {
    app.settings.MusicVolume = volume;
    hooks.SetPlayerVolume(volume);
  }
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
    app.power.displayOff = false;
    app.power.displayOnTick = Now();
  }

  std::optional<uint32_t> StoredDword(std::u16string_view name) {
    uint32_t value = 0;
    if (device.SettingsKey().ReadDword(name, value) != platform::ERROR_SUCCESS) return std::nullopt;
    return value;
  }

  SimulatedDevice device;
  AppState app{*device};
  WatchingSubsystems hooks{app};
  platform::WindowSystem& windows = device->Windows();
  platform::WindowHandle main = 0;
  std::vector<std::string>& calls = hooks.calls;
  int& flickSteps = hooks.flickSteps;

};

}  // namespace mivo::test
