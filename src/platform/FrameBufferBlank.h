// The frame buffer's panel switched off and on with the kernel's blanking call (FBIOBLANK). A
// driver that refuses it leaves the panel lit and the program goes on; its first refusal goes into
// the debug log, later ones do not, so a dark screen asked for every 25 s does not fill the log.
#pragma once

#include <functional>
#include <utility>

namespace mivo::platform {

// The kernel call: asks the frame buffer `fd` for a blanking level; 0, or -1 with errno set.
using BlankCall = std::function<int(int fd, int level)>;
int IoctlBlank(int fd, int level);

class FrameBufferBlank {
 public:
  // `fd` stays the caller's; `call` is the kernel's unless a test stands in for it.
  explicit FrameBufferBlank(int fd, BlankCall call = IoctlBlank) : fd_(fd), call_(std::move(call)) {}

  // Powers the panel down (off) or lights it again (on); false when the driver refused.
  bool Switch(bool on);

 private:
  int fd_;
  BlankCall call_;
  bool refusalLogged_ = false;
};

}  // namespace mivo::platform
