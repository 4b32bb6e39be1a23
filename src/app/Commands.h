// WM_COMMAND: the transport commands of the remote controls and the shake thread, and the play-state
// notices of the player's event bridge. The identifier is the low word of the first parameter.
#pragma once

#include <cstdint>

namespace mivo {

struct AppState;
class ShellHost;

// Remote-control and shake commands.
inline constexpr uint32_t kCommandPlayPause = 101;
inline constexpr uint32_t kCommandNext = 102;
inline constexpr uint32_t kCommandPrevious = 103;
inline constexpr uint32_t kCommandNextWhilePlaying = 104;
inline constexpr uint32_t kCommandRandom = 105;
inline constexpr uint32_t kCommandPluginPlayPause = 301;
inline constexpr uint32_t kCommandPluginNext = 302;
inline constexpr uint32_t kCommandPluginPrevious = 303;
inline constexpr uint32_t kCommandPluginSetVolume = 304;
inline constexpr uint32_t kCommandPluginSaveVolume = 305;
inline constexpr uint32_t kCommandRemoteNext = 400;
inline constexpr uint32_t kCommandRemotePrevious = 401;
inline constexpr uint32_t kCommandRemotePlayPause = 402;
inline constexpr uint32_t kCommandRemoteVolumeUp = 403;
inline constexpr uint32_t kCommandRemoteVolumeDown = 404;

// The stock-player check: timer 1048 hides the stock player this long after a command, in case
// the command brought it up.
inline constexpr uint32_t kStockPlayerCheckMs = 250;

void OnCommand(AppState& app, ShellHost& host, uintptr_t wParam, intptr_t lParam);

}  // namespace mivo
