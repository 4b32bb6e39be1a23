// The clock's picture comes from another program's registry key. Whatever the picture, the clock's
// text is made without reading past it, and the status bar's cut keeps it within its capacity.
#include <cstdint>
#include <string>

#include "device/StatusClock.h"
#include "device/StatusState.h"
#include "platform/Clock.h"
#include "platform/Text.h"

namespace {

class NoHost final : public mivo::DeviceHost {
 public:
  void PauseMusic() override {}
  bool MusicPaused() const override { return true; }
  uint32_t SetPlayerVolume(uint32_t volume) override { return volume; }
  uint32_t PlayerVolume() override { return 0; }
  void SwitchDisplay(bool) override {}
  void ReadOperator() override {}
  void ReadRingerProfile() override {}
  void MinimizePlayer() override {}
  mivo::OperatorLogo LoadOperatorLogo(std::u16string_view) override { return mivo::OperatorLogo::kAbsent; }
  void ShowOperator() override {}
  void ShowClockText() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string picture =
      mivo::platform::text::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  mivo::platform::ManualClock clock(0, mivo::platform::LocalTime{2009, 6, 1, 15, 23, 59, 58, 0});
  mivo::StatusState status;
  NoHost host;
  mivo::RefreshClockText(status, clock, picture, u"h:mm", host);
  if (status.clockText.size() >= mivo::kClockTextCapacity) __builtin_trap();
  return 0;
}
