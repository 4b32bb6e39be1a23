// The live state values of one system service, for the state of this machine (LiveSystemState):
// a bridge answers the values it knows and posts a notice when one of them changes.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/DBusBus.h"
#include "platform/Message.h"

namespace mivo::platform {

// Where bridges post their notices: nowhere until a window is given. Thread-safe.
class NoticeTarget {
 public:
  void Set(MessagePoster* poster, WindowHandle window);
  void Post(uint32_t message, uintptr_t wParam);

 private:
  std::mutex mutex_;
  MessagePoster* poster_ = nullptr;
  WindowHandle window_ = 0;
};

class StateBridge {
 public:
  virtual ~StateBridge() = default;
  // A value under HKEY_LOCAL_MACHINE this bridge answers for; nullopt for one it does not know
  // or cannot read now.
  virtual std::optional<uint32_t> Number(std::u16string_view key, std::u16string_view name) = 0;
  virtual std::optional<std::u16string> Text(std::u16string_view key, std::u16string_view name) = 0;
};

// Calls `changed` (on the bus's thread) whenever a service sends any signal, gets an owner or loses
// it. Ends with the object.
class ServiceWatch {
 public:
  ServiceWatch(DBusBus& bus, const char* service, std::function<void()> changed);

 private:
  DBusSubscription signals_;
  DBusSubscription owner_;
};

// A number that is posted as a notice when it changes: the bridges' snapshots are made of these.
// A value that cannot be read is posted as 0.
struct WatchedNumber {
  std::optional<uint32_t> value;

  // Takes the new value; true when it differs from the old one.
  bool Update(std::optional<uint32_t> now) {
    const bool changed = now.value_or(0) != value.value_or(0);
    value = now;
    return changed;
  }
};

}  // namespace mivo::platform
