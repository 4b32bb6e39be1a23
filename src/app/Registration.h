// The automation object that remote-control plug-ins are handed (ProgID "dummy.WMPCore"): its COM
// registration under HKEY_CLASSES_ROOT, written and removed by the "RegServer" and "UnregServer"
// switches.
#pragma once

#include <string_view>

#include "platform/Registry.h"

namespace mivo {

inline constexpr std::u16string_view kAutomationProgId = u"dummy.WMPCore";
inline constexpr std::u16string_view kAutomationClassId = u"{B6A993E4-BFAA-452C-998F-BB4F6D6E0725}";

// Both return 0 on success and the registry's error number otherwise; they flush the hive.
long RegisterServer(platform::Registry& registry, std::u16string_view serverPath);
// Removing a registration that is not there succeeds.
long UnregisterServer(platform::Registry& registry);

}  // namespace mivo
