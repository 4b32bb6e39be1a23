// The message loop's sleep on a console: it waits in poll() on the kernel's input devices and a
// wake-up eventfd, and turns what the devices report into messages to the main window (TouchDecoder).
// A regular file given as touch_device stands in for a device: its recorded `struct input_event`
// records are read at once and handed out as the device sent them, each at its recorded time after
// the first one, counted on the window system's clock from the first wait (a scenario's manual
// clock moves them as it moves everything else).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/EventSource.h"
#include "platform/KernelInput.h"
#include "platform/Message.h"
#include "platform/TouchDecoder.h"

struct libevdev;

namespace mivo::platform {

class WindowSystem;

class KernelInputSource final : public EventSource {
 public:
  // Opens settings.device alone when given, else the first touch screen and every device with keys
  // the window maps among /dev/input/event*. Null with `error` set when nothing could be opened;
  // the screen is width × height pixels. `windows` and the target window outlive the source.
  static std::unique_ptr<KernelInputSource> Open(WindowSystem& windows, Clock& clock, WindowHandle target,
                                                 const KernelInputSettings& settings, int width, int height,
                                                 std::string& error);

  class Key {
    friend class KernelInputSource;
    Key() = default;
  };
  KernelInputSource(Key, WindowSystem& windows, Clock& clock, WindowHandle target);
  ~KernelInputSource() override;
  KernelInputSource(const KernelInputSource&) = delete;
  KernelInputSource& operator=(const KernelInputSource&) = delete;

  void WaitForEvents(std::optional<uint32_t> timeoutMs) override;
  void Wake() override;

 private:
  struct Input;
  bool AddInput(const std::string& path, const KernelInputSettings& settings, int width, int height,
                bool searching, std::string& error);
  // False once the device is gone.
  bool ReadDevice(Input& input);
  // Hands out the recorded records that are due; the milliseconds until the next one (none: done).
  std::optional<uint32_t> ReplayDue(Input& input);
  void Deliver(Input& input, const input_event& event);

  WindowSystem& windows_;
  Clock& clock_;
  WindowHandle target_;
  int wakeFd_ = -1;
  std::vector<std::unique_ptr<Input>> inputs_;
  bool touchFound_ = false;
  std::vector<InputMessage> messages_;
};

}  // namespace mivo::platform
