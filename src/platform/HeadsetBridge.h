// A wired headset: the value Headset of System\State\Hardware (1 while one is plugged in), from the
// sound server's ports when a sound server answers, else from the kernel's headphone jack switch.
// A change is posted as the headset notice.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>

#include "platform/InputSwitchWatch.h"
#include "platform/PulseHeadsetWatch.h"
#include "platform/StateBridge.h"

namespace mivo::platform {

class HeadsetBridge final : public StateBridge {
 public:
  // `inputFolder` holds the kernel's event devices; the sound server is asked first when
  // `askSoundServer` is set.
  HeadsetBridge(NoticeTarget& notices, const std::filesystem::path& inputFolder, bool askSoundServer);

  std::optional<uint32_t> Number(std::u16string_view key, std::u16string_view name) override;
  std::optional<std::u16string> Text(std::u16string_view, std::u16string_view) override { return std::nullopt; }

 private:
  void Changed(bool plugged);

  NoticeTarget& notices_;
  std::mutex mutex_;
  std::optional<uint32_t> plugged_;  // nullopt: neither source is there
  // Last: they end first, before what their threads call.
  std::unique_ptr<PulseHeadsetWatch> soundServer_;
  std::unique_ptr<InputSwitchWatch> jack_;
};

}  // namespace mivo::platform
