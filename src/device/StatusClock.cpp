/*
 * Formats the clock with the program's picture, or the locale's when that is empty, and asks the
 * host to redraw only when the text changed.
 */
#include "device/StatusClock.h"

#include "platform/TimePicture.h"

namespace mivo {

void RefreshClockText(StatusState& status, const platform::Clock& clock, std::u16string_view timeFormat,
                      std::u16string_view localePicture, DeviceHost& host) {
  std::u16string text = platform::FormatTimePicture(clock.Now(), timeFormat.empty() ? localePicture : timeFormat);
  // Cuts to 19 characters, so a 25-character result keeps its first 19.
  if (text.size() >= kClockTextCapacity) text.resize(kClockTextCapacity - 1);
  if (text == status.clockText) return;
  status.clockText = std::move(text);
  host.ShowClockText();
}

}  // namespace mivo
