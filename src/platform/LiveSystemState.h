// The state values of this machine: live from the system services that run (ModemManager for the
// phone's network, BlueZ, NetworkManager, the sound server or the kernel for the headset), each
// looked for at the first read; every value none of them answers is read from the registry, as on
// a simulated device. The services' changes are posted as notices once StartNotices has named the
// window.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/DBusBus.h"
#include "platform/StateBridge.h"
#include "platform/StoredSystemState.h"

namespace mivo::platform {

struct LiveSystemStateOptions {
  std::filesystem::path inputFolder = "/dev/input";
  bool askSoundServer = true;
};

class LiveSystemState final : public SystemState {
 public:
  LiveSystemState(Registry& registry, DBusLink& link, LiveSystemStateOptions options = {});
  ~LiveSystemState() override;

  std::optional<uint32_t> ReadNumber(RegistryRoot root, std::u16string_view key, std::u16string_view name) override;
  std::optional<std::u16string> ReadText(RegistryRoot root, std::u16string_view key, std::u16string_view name,
                                         size_t capacity) override;
  bool KeyExists(RegistryRoot root, std::u16string_view key) override;
  void StartNotices(MessagePoster& poster, WindowHandle window) override;
  void StopNotices() override;

 private:
  const std::vector<std::unique_ptr<StateBridge>>& Bridges();

  StoredSystemState stored_;
  DBusLink& link_;
  const LiveSystemStateOptions options_;
  NoticeTarget notices_;
  std::once_flag started_;
  std::vector<std::unique_ptr<StateBridge>> bridges_;
};

}  // namespace mivo::platform
