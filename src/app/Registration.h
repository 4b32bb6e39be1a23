// What the "RegServer" and "UnregServer" switches write and remove: the automation object that
// remote-control plug-ins are handed (ProgID "dummy.WMPCore"), registered under HKEY_CLASSES_ROOT,
// and the player's own MPRIS plug-in, registered among the media player's UI plug-ins with a
// friendly name that marks it as a Bluetooth remote control ("AVRCP"), so that start-up loads it.
#pragma once

#include <string_view>

#include "platform/Registry.h"
#include "playback/DummyCore.h"

namespace mivo {

inline constexpr std::u16string_view kAutomationProgId = kDummyCoreProgId;
inline constexpr std::u16string_view kAutomationClassId = kDummyCoreClassId;
inline constexpr std::u16string_view kMprisPluginId = u"{5C1F0A7E-3B2D-4E89-A6C4-9D71E20B8F35}";
inline constexpr std::u16string_view kMprisPluginName = u"MPRIS remote control (AVRCP, media keys, phones)";
// The plug-in's library, looked for beside the program and then in ../lib/mivo.
inline constexpr char kMprisPluginFile[] = "mivo-mpris.so";

// Both return 0 on success and the registry's error number otherwise; they flush the hive.
long RegisterServer(platform::Registry& registry, std::u16string_view serverPath);
// Removing a registration that is not there succeeds.
long UnregisterServer(platform::Registry& registry);

// The MPRIS plug-in under HKEY_LOCAL_MACHINE\Software\Microsoft\MediaPlayer\UIPlugins, with
// `libraryPath` (a host path) as its library. Same results as above.
long RegisterMprisPlugin(platform::Registry& registry, std::u16string_view libraryPath);
long UnregisterMprisPlugin(platform::Registry& registry);

}  // namespace mivo
