/*
 * Builds the status bar's operator text and logo flag from the phone's registry state, then has
 * the host show it; a name without a logo is shortened to the room left beside the network type.
 */
#include "device/OperatorName.h"

namespace mivo {

using platform::RegistryRoot;

std::u16string ShortenOperatorName(std::u16string_view name, size_t limit) {
  if (name.size() <= limit) return std::u16string(name);
  // With limit 9, a 12-character name keeps its first 7 characters plus the dots, 10 in all.
  return std::u16string(name.substr(0, limit - 2)) + u"...";
}

void ReadOperator(StatusState& status, platform::SystemState& state, const LanguageStrings& strings, DeviceHost& host) {
  // Cleared first, so every outcome but a loaded logo leaves it false.
  status.operatorLogo = false;
  const uint32_t phone = state.ReadNumber(RegistryRoot::LocalMachine, platform::kPhoneStateKey, platform::kPhoneStatus)
                             .value_or(0);
  std::optional<std::u16string> name;
  if ((phone & platform::kPhoneStatusFlightMode) != 0) {
    status.operatorText = strings.FlightMode;
  } else if (name = state.ReadText(RegistryRoot::LocalMachine, platform::kPhoneStateKey, platform::kOperatorName,
                                   kOperatorTextCapacity);
             !name) {
    status.operatorText = strings.NoService;
  } else {
    switch (host.LoadOperatorLogo(*name)) {
      case OperatorLogo::kLoaded:
        status.operatorLogo = true;
        status.operatorText = *name;
        break;
      case OperatorLogo::kUnreadable:
        // A logo that is there but cannot be shown leaves the whole name.
        status.operatorText = *name;
        break;
      case OperatorLogo::kAbsent: {
        // A data icon or a known network type takes room, so the shorter limit applies.
        const bool besideNetwork = status.StatusIcons[kDataSlot] != 0 || status.networkType != 0;
        status.operatorText = ShortenOperatorName(*name, besideNetwork ? kOperatorLimitBesideNetwork : kOperatorLimitAlone);
        break;
      }
    }
  }
  host.ShowOperator();
}

}  // namespace mivo
