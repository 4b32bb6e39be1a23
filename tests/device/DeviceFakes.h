// Recording fakes of what the device subsystem works with: its host, the telephony service and the
// state values, plus a main window on a manual clock whose timers a test can watch.
#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "device/DeviceHost.h"
#include "platform/Clock.h"
#include "platform/SystemState.h"
#include "platform/Telephony.h"
#include "platform/Text.h"
#include "platform/WindowSystem.h"
#include "support/TempDir.h"

namespace mivo::test {

// The host: PauseMusic toggles `paused`; every request is written into `calls`.
class RecordingDeviceHost : public DeviceHost {
 public:
  std::vector<std::string> calls;
  bool paused = false;
  OperatorLogo logo = OperatorLogo::kAbsent;
  std::u16string logoAskedFor;

  void PauseMusic() override {
    calls.push_back(paused ? "Play" : "Pause");
    paused = !paused;
  }
  bool MusicPaused() const override { return paused; }
  // The player's stream volume; a test may move it as a desktop mixer would.
  uint32_t stream = 50;

  uint32_t SetPlayerVolume(uint32_t volume) override {
    stream = std::min(volume, 100u);
    return stream;
  }
  uint32_t PlayerVolume() override { return stream; }
  void SwitchDisplay(bool on) override { calls.push_back(on ? "SwitchDisplay on" : "SwitchDisplay off"); }
  void ReadOperator() override { calls.push_back("ReadOperator"); }
  void ReadRingerProfile() override { calls.push_back("ReadRingerProfile"); }
  void MinimizePlayer() override { calls.push_back("MinimizePlayer"); }
  OperatorLogo LoadOperatorLogo(std::u16string_view name) override {
    logoAskedFor = name;
    return logo;
  }
  void ShowOperator() override { calls.push_back("ShowOperator"); }
  void ShowClockText() override { calls.push_back("ShowClockText"); }
};

// A telephony service whose answers a test sets: how many devices, how often it asks to be
// initialised again, which devices refuse to open, and each call's media mode and information size.
class FakeTelephony : public platform::Telephony {
 public:
  uint32_t deviceCount = 1;
  int reinitAnswers = 0;  // Initialize answers LINEERR_REINIT this many times first
  uint32_t initializeError = 0;
  std::set<uint32_t> refusingDevices;  // Open fails with LINEERR_OPERATIONFAILED
  std::map<platform::CallHandle, uint32_t> mediaModes;  // a call not listed cannot be read
  std::map<platform::CallHandle, uint32_t> neededSizes;  // the information's size, 1328 when not listed
  std::vector<uint32_t> infoBufferSizes;  // the total size of each call-information request
  std::vector<uint32_t> opened;  // devices
  std::vector<platform::LineHandle> closed;
  int initializeCalls = 0;
  int shutdowns = 0;

  uint32_t Initialize(platform::LineEventSink&, std::u16string_view, uint32_t, platform::LineAppHandle& app,
                      uint32_t& devices, uint32_t& apiVersion) override {
    ++initializeCalls;
    if (reinitAnswers > 0) {
      --reinitAnswers;
      return platform::LINEERR_REINIT;
    }
    if (initializeError != 0) return initializeError;
    app = 0x77;
    devices = deviceCount;
    apiVersion = platform::kTapiVersion2_0;
    return 0;
  }
  uint32_t NegotiateApiVersion(platform::LineAppHandle, uint32_t, uint32_t, uint32_t high, uint32_t& version) override {
    version = high;
    return 0;
  }
  uint32_t Open(platform::LineAppHandle, uint32_t device, platform::LineHandle& line, uint32_t, uint32_t,
                uint32_t) override {
    if (refusingDevices.contains(device)) return platform::LINEERR_OPERATIONFAILED;
    opened.push_back(device);
    line = 0x100 + device;
    return 0;
  }
  uint32_t Close(platform::LineHandle line) override {
    closed.push_back(line);
    return 0;
  }
  uint32_t GetCallInfo(platform::CallHandle call, std::span<uint8_t> info) override {
    infoBufferSizes.push_back(platform::CallInfoField(info, platform::kCallInfoTotalSize));
    auto mode = mediaModes.find(call);
    if (mode == mediaModes.end()) return platform::LINEERR_INVALCALLHANDLE;
    const uint32_t needed = neededSizes.contains(call) ? neededSizes[call] : 1328;
    platform::SetCallInfoField(info, platform::kCallInfoNeededSize, needed);
    if (needed > info.size()) return 0;
    platform::SetCallInfoField(info, platform::kCallInfoMediaMode, mode->second);
    return 0;
  }
  uint32_t Shutdown(platform::LineAppHandle) override {
    ++shutdowns;
    return 0;
  }
};

// State values kept in maps.
class FakeSystemState : public platform::SystemState {
 public:
  using Key = std::tuple<platform::RegistryRoot, std::u16string, std::u16string>;
  std::map<Key, uint32_t> numbers;
  std::map<Key, std::u16string> texts;
  std::set<std::u16string> keys;

  void Number(std::u16string_view key, std::u16string_view name, uint32_t value,
              platform::RegistryRoot root = platform::RegistryRoot::LocalMachine) {
    numbers[{root, std::u16string(key), std::u16string(name)}] = value;
  }
  void Text(std::u16string_view key, std::u16string_view name, std::u16string_view value) {
    texts[{platform::RegistryRoot::LocalMachine, std::u16string(key), std::u16string(name)}] = value;
  }

  std::optional<uint32_t> ReadNumber(platform::RegistryRoot root, std::u16string_view key,
                                     std::u16string_view name) override {
    auto found = numbers.find({root, std::u16string(key), std::u16string(name)});
    if (found == numbers.end()) return std::nullopt;
    return found->second;
  }
  std::optional<std::u16string> ReadText(platform::RegistryRoot root, std::u16string_view key,
                                         std::u16string_view name, size_t capacity) override {
    auto found = texts.find({root, std::u16string(key), std::u16string(name)});
    if (found == texts.end() || found->second.size() >= capacity) return std::nullopt;
    return found->second;
  }
  bool KeyExists(platform::RegistryRoot, std::u16string_view key) override { return keys.contains(std::u16string(key)); }
  void StartNotices(platform::MessagePoster&, platform::WindowHandle) override {}
  void StopNotices() override {}
};

// A window on a manual clock that notes the timers it gets, with the tick of each.
class TimerWindow {
 public:
  TimerWindow() {
    platform::WindowSystemOptions options;
    options.endpointFolder = dir.path() / "endpoints";
    windows = std::make_unique<platform::WindowSystem>(clock, options);
    window = windows->CreateWindow(u"", u"", 0, [this](platform::WindowHandle, uint32_t message, uintptr_t wParam, intptr_t) {
      if (message == platform::WM_TIMER) {
        windows->KillTimer(window, static_cast<uint32_t>(wParam));
        expired.emplace_back(static_cast<uint32_t>(wParam), clock.TickCount());
      }
      return intptr_t{0};
    });
  }

  TempDir dir;
  platform::ManualClock clock;
  std::unique_ptr<platform::WindowSystem> windows;
  platform::WindowHandle window = 0;
  std::vector<std::pair<uint32_t, uint32_t>> expired;  // timer id, tick
};

}  // namespace mivo::test
