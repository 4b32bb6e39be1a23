// The status bar's pictures of the operator and the clock, made from the status state when it
// changes: the operator's logo from the skin, or its name and the clock rendered as text.
#pragma once

#include <string_view>

#include "device/DeviceHost.h"
#include "device/StatusState.h"
#include "platform/Device.h"
#include "ui/Presentation.h"

namespace mivo {

// Loads the skin's logo of the operator into the bar's logo picture (nothing before the skin is).
OperatorLogo LoadStatusBarLogo(PresentationState& presentation, platform::Device& device,
                               std::u16string_view operatorName);
// The bar shows the logo while the status says so, else the operator's text.
void ShowStatusBarOperator(PresentationState& presentation, const StatusState& status);
void ShowStatusBarClock(PresentationState& presentation, const StatusState& status);

}  // namespace mivo
