// A wired headset seen through the kernel's input devices: the headphone jack switch
// (SW_HEADPHONE_INSERT) of the event devices that have one. A thread of its own reads their events.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Threads.h"

namespace mivo::platform {

// The jack switches of the event devices as their events tell them.
class JackSwitches {
 public:
  // One input event; true when it changed whether a headphone is inserted (in any device).
  bool Apply(int device, uint16_t type, uint16_t code, int32_t value);
  void Set(int device, bool inserted);
  bool Inserted() const;

 private:
  std::vector<std::pair<int, bool>> devices_;
};

class InputSwitchWatch {
 public:
  // Null when no event device in `folder` has a headphone switch that can be read. `plugged` gets
  // the state now; `changed` is called (on the watch's thread) with each change after that.
  static std::unique_ptr<InputSwitchWatch> Open(const std::filesystem::path& folder,
                                                std::function<void(bool plugged)> changed, bool& plugged);
  ~InputSwitchWatch();
  InputSwitchWatch(const InputSwitchWatch&) = delete;
  InputSwitchWatch& operator=(const InputSwitchWatch&) = delete;

 private:
  InputSwitchWatch(std::vector<int> devices, std::function<void(bool)> changed);
  void Read();

  std::vector<int> devices_;  // open file descriptors
  int wake_ = -1;             // an eventfd that ends the thread
  std::function<void(bool)> changed_;
  JackSwitches switches_;
  std::optional<Thread> thread_;
};

}  // namespace mivo::platform
