/*
 * Follows the display's rotation in two steps. The setting-change notice reads the output's new
 * orientation and either applies it at once or starts the settle timer, whose handler then turns
 * the output and moves the layout. When the output keeps the display upright, the new rotation
 * waits in pendingDisplayRotation and the layout turns instead of the display. TurnSystemDisplay
 * and OnTurnDisplayRequest start this path by turning the output and posting the notice.
 */
#include "app/DisplayRotation.h"

#include "app/AppState.h"
#include "app/ShellHost.h"
#include "common/TimerIds.h"
#include "device/OrientationNotice.h"
#include "platform/DebugLog.h"
#include "platform/Message.h"

namespace mivo {

namespace {

ScreenOutput* OutputOf(AppState& app) { return app.presentation.screenOutput.get(); }

}  // namespace

void OnDisplayRotationNotice(AppState& app, ShellHost& host) {
  ScreenOutput* output = OutputOf(app);
  // Nothing happens before the output exists or while it draws with OpenGL.
  if (output == nullptr || host.OutputUsesOpenGl()) return;
  uint8_t& displayRotation = app.screen.displayRotation;
  const auto rotation = static_cast<uint8_t>(output->QueryOrientation());
  DebugLine(u"WM_SETTINGCHANGE: OA = %d, NA=%d", displayRotation, rotation);
  if (rotation == displayRotation) return;
  if (host.OutputKeepsDisplayUpright()) {
    app.window.pendingDisplayRotation = rotation;
  } else {
    displayRotation = rotation;
  }
  // The settle timer is used only without the sensor service and while rotation is not ignored;
  // otherwise the output turns now.
  if (!app.process.sensorServicePresent && app.settings.IgnoreScreenRotation == 0) {
    app.device.Windows().SetTimer(app.process.mainWindow, kTimerDisplayRotation, kRotationSettleMs);
  } else {
    output->SetRotation(displayRotation);
  }
}

void ApplyDisplayRotation(AppState& app, ShellHost& host) {
  app.device.Windows().KillTimer(app.process.mainWindow, kTimerDisplayRotation);
  ScreenOutput* output = OutputOf(app);
  if (output == nullptr) return;
  uint8_t& displayRotation = app.screen.displayRotation;
  if (!host.OutputKeepsDisplayUpright()) {
    output->SetRotation(displayRotation);
    host.MoveLayoutRotation(displayRotation);
  } else if (app.window.pendingDisplayRotation != displayRotation) {
    output->SetOrientation(kRotationUpright);
    host.MoveLayoutRotation(app.window.pendingDisplayRotation);
    displayRotation = kRotationUpright;
  }
}

bool TurnSystemDisplay(AppState& app, uint8_t code) {
  ScreenOutput* output = OutputOf(app);
  if (output == nullptr || !output->SetOrientation(code)) return false;
  app.device.Windows().PostMessage(app.process.mainWindow, platform::WM_SETTINGCHANGE, kSettingDisplayRotation, 0);
  return true;
}

void OnTurnDisplayRequest(AppState& app, uintptr_t wParam) {
  ScreenOutput* output = OutputOf(app);
  if (output == nullptr) return;
  const int now = output->QueryOrientation();
  const bool sideways = now == kRotation90 || now == kRotation270;
  int code = static_cast<int>(wParam);
  switch (wParam) {
    case platform::kTurnDisplayToggle:
      // Upright becomes 90, and any other orientation becomes upright.
      code = now == kRotationUpright ? kRotation90 : kRotationUpright;
      break;
    case platform::kTurnDisplaySideways:
      code = sideways ? now : kRotation90;
      break;
    case platform::kTurnDisplayUpright:
      code = sideways ? kRotationUpright : now;
      break;
    default:
      break;
  }
  // An unchanged orientation posts no notice.
  if (code != now) TurnSystemDisplay(app, static_cast<uint8_t>(code));
}

}  // namespace mivo
