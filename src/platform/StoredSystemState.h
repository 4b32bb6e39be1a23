// The state values of a simulated device: its registry holds them (written before it starts, or
// by a test), and notices come from scenarios and `--post`, not from here.
#pragma once

#include "platform/Registry.h"
#include "platform/SystemState.h"

namespace mivo::platform {

class StoredSystemState : public SystemState {
 public:
  explicit StoredSystemState(Registry& registry) : registry_(registry) {}

  std::optional<uint32_t> ReadNumber(RegistryRoot root, std::u16string_view key, std::u16string_view name) override;
  std::optional<std::u16string> ReadText(RegistryRoot root, std::u16string_view key, std::u16string_view name,
                                         size_t capacity) override;
  bool KeyExists(RegistryRoot root, std::u16string_view key) override;
  void StartNotices(MessagePoster&, WindowHandle) override {}
  void StopNotices() override {}

 private:
  Registry& registry_;
};

}  // namespace mivo::platform
