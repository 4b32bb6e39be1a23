// Who wants to hear about changed registry values, and the message each of them gets. Not
// thread-safe; the registry calls it under its lock, so a watch removed there gets no more posts.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Message.h"
#include "platform/RegistryTree.h"
#include "platform/RegistryTypes.h"

namespace mivo::platform {

struct RegistryWatch {
  RegistryRoot root = RegistryRoot::CurrentUser;
  std::vector<std::u16string> keyPath;
  std::optional<std::u16string> valueName;  // nullopt: any value of the key
  MessagePoster* poster = nullptr;
  WindowHandle window = 0;
  uint32_t message = 0;
  intptr_t userData = 0;
};

class RegistryWatchList {
 public:
  uint64_t Add(RegistryWatch watch);
  void Remove(uint64_t id);
  bool Empty() const { return watches_.empty(); }

  // A value of the key was created, changed or deleted (`value` null). Posts the watch's message
  // with the new number as wParam when the value is a REG_DWORD (else 0) and its user data as
  // lParam.
  void ValueChanged(RegistryRoot root, std::span<const std::u16string> keyPath, std::u16string_view valueName,
                    const RegistryValue* value) const;
  // The key is being deleted with all its values: one post for each watch that loses a value.
  void KeyDeleted(RegistryRoot root, std::span<const std::u16string> keyPath, const RegistryKeyNode& key) const;

 private:
  std::vector<std::pair<uint64_t, RegistryWatch>> watches_;
  uint64_t nextId_ = 1;
};

}  // namespace mivo::platform
