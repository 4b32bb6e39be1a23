// The main window's transport commands (WM_COMMAND, the identifier in the low word of the first
// parameter): what the remote controls post. 101 to 105 come from headset buttons and the shake
// thread and obey the display rule first; 301 to 305 and 310, 311 from the plug-ins; 400 to 404
// from the maker's plug-in window. The commands that may have brought the stock player up start
// timer 1048, whose handler hides it again.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/WindowSystem.h"
#include "playback/PluginApi.h"
#include "playback/RemoteControlHost.h"

namespace mivo {

inline constexpr uint32_t kCommandPlayPause = 101;
inline constexpr uint32_t kCommandNext = 102;
inline constexpr uint32_t kCommandPrevious = 103;
inline constexpr uint32_t kCommandNextWhilePlaying = 104;
inline constexpr uint32_t kCommandRandom = 105;
inline constexpr uint32_t kCommandFastReverse = 106;  // posted by the dummy controls; nothing acts on it
inline constexpr uint32_t kCommandShuffleNext = 107;  // a shake: song shuffle on, then the next song
inline constexpr uint32_t kCommandPluginPlayPause = 301;
inline constexpr uint32_t kCommandPluginNext = 302;
inline constexpr uint32_t kCommandPluginPrevious = 303;
inline constexpr uint32_t kCommandPluginSetVolume = plugin::kCommandSetVolume;
inline constexpr uint32_t kCommandPluginSaveVolume = plugin::kCommandSaveVolume;
inline constexpr uint32_t kCommandPluginSeek = plugin::kCommandSeek;
inline constexpr uint32_t kCommandPluginRaise = plugin::kCommandRaise;
inline constexpr uint32_t kCommandRemoteNext = 400;
inline constexpr uint32_t kCommandRemotePrevious = 401;
inline constexpr uint32_t kCommandRemotePlayPause = 402;
inline constexpr uint32_t kCommandRemoteVolumeUp = 403;
inline constexpr uint32_t kCommandRemoteVolumeDown = 404;

// The stock-player check: timer 1048 hides the stock player this long after a command, in case
// the command brought it up.
inline constexpr uint32_t kStockPlayerCheckMs = 250;
// What one press of a remote volume button changes.
inline constexpr int kRemoteVolumeStep = 5;

// Acts on a transport command; false for an identifier that is none.
bool OnTransportCommand(uint32_t id, intptr_t lParam, RemoteControlHost& host, platform::WindowSystem& windows,
                        platform::WindowHandle mainWindow);

// The command a media key of a desktop keyboard posts, the same as the remote path's; none for
// other keys.
std::optional<uint32_t> MediaKeyCommand(uint32_t virtualKey);

}  // namespace mivo
