/*
 * Keeps the headset state from whichever watch opens, the sound server's first when asked and else
 * the kernel jack switch, and posts each change as the headset notice. The mutex guards that state
 * between the watch's thread and Number.
 */
#include "platform/HeadsetBridge.h"

#include "platform/SystemState.h"

namespace mivo::platform {

HeadsetBridge::HeadsetBridge(NoticeTarget& notices, const std::filesystem::path& inputFolder, bool askSoundServer)
    : notices_(notices) {
  bool plugged = false;
  auto changed = [this](bool now) { Changed(now); };
  if (askSoundServer) soundServer_ = PulseHeadsetWatch::Connect(changed, plugged);
  if (!soundServer_) jack_ = InputSwitchWatch::Open(inputFolder, changed, plugged);
  std::lock_guard lock(mutex_);
  // Left nullopt when neither watch opened, so Number then answers nothing.
  if (soundServer_ || jack_) plugged_ = plugged ? 1 : 0;
}

void HeadsetBridge::Changed(bool plugged) {
  std::lock_guard lock(mutex_);
  plugged_ = plugged ? 1 : 0;
  notices_.Post(kNoticeHeadset, *plugged_);
}

std::optional<uint32_t> HeadsetBridge::Number(std::u16string_view key, std::u16string_view name) {
  if (key != kHardwareStateKey || name != kHeadsetValue) return std::nullopt;
  std::lock_guard lock(mutex_);
  return plugged_;
}

}  // namespace mivo::platform
