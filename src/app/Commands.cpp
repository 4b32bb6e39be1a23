/*
 * Routes WM_COMMAND by identifier. Play states 1 to 11 and the player's three other notices go to
 * the shell host, and every other identifier goes to the transport handler along with the main
 * window.
 */
#include "app/Commands.h"

#include "app/AppState.h"
#include "app/ShellHost.h"
#include "platform/DebugLog.h"
#include "playback/PlayerEventBridge.h"

namespace mivo {

namespace {

constexpr uint32_t kFirstPlayState = 1;
constexpr uint32_t kLastPlayState = 11;

bool IsPlayerNotice(uint32_t id) {
  return (id >= kFirstPlayState && id <= kLastPlayState) || id == kCommandFirstPlaying ||
         id == kCommandPlayerStopped || id == kCommandOutputFailed;
}

}  // namespace

void OnCommand(AppState& app, ShellHost& host, uintptr_t wParam, intptr_t lParam) {
  // Only the low 16 bits count: wParam 0x10005 gives id 5.
  const uint32_t id = static_cast<uint32_t>(wParam & 0xFFFF);
  DebugLine(u"WM_COMMAND %d", id);
  if (IsPlayerNotice(id)) {
    host.PlayerNotice(id);
  } else {
    OnTransportCommand(id, lParam, host, app.device.Windows(), app.process.mainWindow);
  }
}

}  // namespace mivo
