// The status bar's clock, refreshed every second: the local time in the lock-screen program's
// `TimeFormat` picture when it has one, else in the device locale's picture without seconds and
// AM/PM marker. Only a changed text is shown again.
#pragma once

#include <string_view>

#include "device/DeviceHost.h"
#include "device/StatusState.h"
#include "platform/Clock.h"

namespace mivo {

void RefreshClockText(StatusState& status, const platform::Clock& clock, std::u16string_view timeFormat,
                      std::u16string_view localePicture, DeviceHost& host);

}  // namespace mivo
