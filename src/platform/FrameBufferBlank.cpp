/*
 * Switch maps on to unblanking and off to full power-down and reports whether the call succeeded;
 * each object logs only its first failure, with errno's text.
 */
#include "platform/FrameBufferBlank.h"

#include <linux/fb.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <cstring>

#include "platform/DebugLog.h"
#include "platform/Text.h"

namespace mivo::platform {

int IoctlBlank(int fd, int level) { return ::ioctl(fd, FBIOBLANK, level); }

bool FrameBufferBlank::Switch(bool on) {
  const int level = on ? FB_BLANK_UNBLANK : FB_BLANK_POWERDOWN;
  if (call_(fd_, level) == 0) return true;
  if (!refusalLogged_) {
    refusalLogged_ = true;
    LogLine(u"FBIOBLANK %d: %s", level, text::FromUtf8(std::strerror(errno)));
  }
  return false;
}

}  // namespace mivo::platform
