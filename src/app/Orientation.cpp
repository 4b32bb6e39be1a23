/*
 * Debounces turning the device. The first accelerometer notice after a reset is only remembered;
 * later ones, while the display is on and the window is in front, restart a timer that applies the
 * last one. A display-rotation notice stores the new rotation as current or pending, then either
 * starts the timer that calls `ApplyDisplayRotation` or applies it to the output at once.
 */
#include "app/Orientation.h"

#include "app/AppState.h"
#include "app/DebugLog.h"
#include "app/Timers.h"

namespace mivo {

namespace {

ScreenOutput* OutputOf(AppState& app) { return app.presentation.screenOutput.get(); }

bool InFront(AppState& app) { return app.device.Windows().GetForegroundWindow() == app.process.mainWindow; }

void StartTimer(AppState& app, uint32_t id) {
  app.device.Windows().SetTimer(app.process.mainWindow, id, kRotationSettleMs);
}

}  // namespace

void OnOrientationNotice(AppState& app, uintptr_t value) {
  MainWindowState& state = app.window;
  DebugLine(u"GSensor %0x %d %d", value, state.rememberedOrientation, state.pendingOrientation);
  // Only the low four bits are kept, but the reset test uses the whole value, so 0x10 gives
  // orientation 0 without a reset.
  const auto orientation = static_cast<uint8_t>(value & 0x0F);
  if (value == 0) {
    state.rememberedOrientation = kOrientationUnknown;
  } else if (state.rememberedOrientation == kOrientationUnknown) {
    // The first reading after a reset is only remembered and starts no timer.
    state.rememberedOrientation = orientation;
  } else if (!state.displayOff.load() && InFront(app)) {
    // Restarting the timer on every notice applies only the last of a quick series.
    state.pendingOrientation = orientation;
    StartTimer(app, kTimerOrientation);
  }
}

void OnDisplayRotationNotice(AppState& app) {
  ScreenOutput* output = OutputOf(app);
  // OpenGL output ignores the system's display rotation, so the notice is dropped.
  if (output == nullptr || AskHook(app.windowHooks.OutputUsesOpenGl)) return;
  uint8_t& displayRotation = app.screen.displayRotation;
  const auto rotation = static_cast<uint8_t>(output->QueryOrientation());
  DebugLine(u"WM_SETTINGCHANGE: OA = %d, NA=%d", displayRotation, rotation);
  if (rotation == displayRotation) return;
  if (AskHook(app.windowHooks.OutputKeepsDisplayUpright)) {
    app.window.pendingDisplayRotation = rotation;
  } else {
    displayRotation = rotation;
  }
  // The timer is used only without a sensor service and with screen rotation not ignored;
  // otherwise the output turns at once.
  if (!app.process.sensorServicePresent && app.settings.IgnoreScreenRotation == 0) {
    StartTimer(app, kTimerDisplayRotation);
  } else {
    output->SetRotation(displayRotation);
  }
}

void ApplyDisplayRotation(AppState& app) {
  // Killing the timer makes each debounce fire once.
  app.device.Windows().KillTimer(app.process.mainWindow, kTimerDisplayRotation);
  ScreenOutput* output = OutputOf(app);
  if (output == nullptr) return;
  uint8_t& displayRotation = app.screen.displayRotation;
  if (!AskHook(app.windowHooks.OutputKeepsDisplayUpright)) {
    output->SetRotation(displayRotation);
    RunHook(app.windowHooks.MoveLayoutRotation, displayRotation);
  } else if (app.window.pendingDisplayRotation != displayRotation) {
    output->SetOrientation(kRotationUpright);
    RunHook(app.windowHooks.MoveLayoutRotation, app.window.pendingDisplayRotation);
    displayRotation = kRotationUpright;
  }
}

}  // namespace mivo
