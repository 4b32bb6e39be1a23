// The operator's name in the status bar: "Flight Mode" while the radio is off, "No Service" while
// there is no operator, else the operator's logo picture when the skin has one, or its name,
// shortened to fit beside the network type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/LanguageStrings.h"
#include "device/DeviceHost.h"
#include "device/StatusState.h"
#include "platform/SystemState.h"

namespace mivo {

// Beside a network type or a data connection the name gets less room.
inline constexpr size_t kOperatorLimitBesideNetwork = 9;
inline constexpr size_t kOperatorLimitAlone = 12;

// A name longer than `limit` keeps its first limit - 2 characters and "...".
std::u16string ShortenOperatorName(std::u16string_view name, size_t limit);

// Reads the phone's status and the operator's name and shows the result (DeviceHost::ShowOperator).
void ReadOperator(StatusState& status, platform::SystemState& state, const LanguageStrings& strings, DeviceHost& host);

}  // namespace mivo
