// The remote control on a simulated device: a main window of class and title "Mivo" that records
// the commands it gets, a host that records what it is asked to do, and the debug log captured.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Settings.h"
#include "platform/Message.h"
#include "playback/PlaybackState.h"
#include "playback/PluginHost.h"
#include "playback/RemoteControl.h"
#include "support/LogCapture.h"
#include "support/SimulatedDevice.h"

namespace mivo::test {

// Test double for the remote-control host: every action appends its name to `calls`, with any
// argument in decimal, so `SeekTo(95)` records "SeekTo 95". MusicPaused only reads `paused`, which
// tests set directly.
class RecordingRemoteHost final : public RemoteControlHost {
 public:
  void PauseMusic() override { calls.push_back("PauseMusic"); }
  bool MusicPaused() const override { return paused; }
  void LoadNorRMusic() override { calls.push_back("LoadNorRMusic"); }
  void Prev() override { calls.push_back("Prev"); }
  void LoadRandomMusic() override { calls.push_back("LoadRandomMusic"); }
  void SeekTo(uint32_t seconds) override { calls.push_back("SeekTo " + std::to_string(seconds)); }
  void SetMusicVolumeTo(int volume) override { calls.push_back("SetMusicVolumeTo " + std::to_string(volume)); }
  void StepMusicVolumeBy(int step) override { calls.push_back("StepMusicVolumeBy " + std::to_string(step)); }
  void WriteMusicVolume() override { calls.push_back("WriteMusicVolume"); }
  void RemoteWakeCheck() override { calls.push_back("RemoteWakeCheck"); }
  void SwitchSongShuffleOn() override { calls.push_back("SwitchSongShuffleOn"); }
  void HideStockPlayer() override { calls.push_back("HideStockPlayer"); }
  void BringPlayerToFront() override { calls.push_back("BringPlayerToFront"); }

  // Nothing in this class changes it; a test sets it to steer code that asks whether music is
  // paused.
  bool paused = false;
  std::vector<std::string> calls;
};

class RemoteFixture : public testing::Test {
 protected:
  // Debug logging is switched on first so that `log` captures the debug lines the hooks write.
  RemoteFixture() {
    ProcessLog().SetDebugOn(true);
    // The main window's procedure records the wParam of each WM_COMMAND into `commands`, in
    // arrival order, and returns 0 for every message.
    main = windows.CreateWindow(u"Mivo", u"Mivo", 0,
                                [this](platform::WindowHandle, uint32_t id, uintptr_t wParam, intptr_t) -> intptr_t {
                                  if (id == platform::WM_COMMAND) commands.push_back(static_cast<uint32_t>(wParam));
                                  return 0;
                                });
  }
  // Turns debug logging back off so it does not stay on after this fixture.
  ~RemoteFixture() override { ProcessLog().SetDebugOn(false); }

  // Bundles references to this fixture's members, so the code under test and the test share one
  // device, settings, playback state and host. `makerDevice` is false unless a test asks for it.
  RemoteControlSetup Setup(bool makerDevice = false) {
    return RemoteControlSetup{*device, settings, playback, host, main, makerDevice};
  }
  RemoteWindowSetup WindowSetup() { return RemoteWindowSetup{windows, main, settings, host}; }

  // A plug-in entry under the media player's plug-ins key.
  void RegisterPlugin(std::u16string_view id, std::u16string_view friendlyName, std::u16string_view library) {
    // The key is `kPluginsKey` followed by a backslash and `id`.
    platform::RegistryKey key = device->Reg().CreateKey(platform::RegistryRoot::LocalMachine,
                                                        std::u16string(kPluginsKey) + u"\\" + std::u16string(id));
    // In a void helper, a failed ASSERT_TRUE returns only from this function; the calling test
    // keeps running.
    ASSERT_TRUE(key);
    // An empty name or library writes no value, so a test can register an entry that lacks either
    // one.
    if (!friendlyName.empty()) key.SetString(u"FriendlyName", friendlyName);
    if (!library.empty()) key.SetString(kPluginLibraryValue, library);
  }

  // A window of this process that records what reaches its own procedure.
  platform::WindowHandle StackWindow(std::u16string className, std::u16string title) {
    // Each message id this window's own procedure receives is appended to `passedOn`, including
    // any sent while it is created. That is why tests clear `passedOn` before hooking.
    return windows.CreateWindow(std::move(className), std::move(title), platform::WS_VISIBLE,
                                [this](platform::WindowHandle, uint32_t id, uintptr_t, intptr_t) -> intptr_t {
                                  passedOn.push_back(id);
                                  return 0;
                                });
  }

  // Posted messages are only delivered here; sent messages reach their procedure at once.
  void Run() { windows.RunPending(); }

  // Declared first because `windows` and `log` are initialised from `device`, and members are
  // initialised in declaration order.
  SimulatedDevice device;
  platform::WindowSystem& windows = device->Windows();
  LogCapture log{device->Time()};
  Settings settings;
  PlaybackState playback;
  RecordingRemoteHost host;
  platform::WindowHandle main = 0;
  std::vector<uint32_t> commands;
  std::vector<uint32_t> passedOn;
};

}  // namespace mivo::test
