// The parts of the program that are still to be built, in one place: the album flow and the panels;
// power and the backlight; the sensors; the system volume. Each body here is what the program does
// until its piece exists (mostly nothing); the work that builds a piece replaces its bodies with
// calls into the new subsystem and removes them from this file.
#include "app/AppState.h"
#include "app/Subsystems.h"
#include "device/BatteryStatus.h"

namespace mivo {

// ---- Power and backlight ----

void Subsystems::QueryDisplayPowerSupport() {}
void Subsystems::EnterUnattendedMode() {}
void Subsystems::LeaveUnattendedMode() {}
void Subsystems::ReadSuspendTimeouts() {}
// Until the power piece adds the system's power transitions, the thread follows the battery alone.
void Subsystems::PowerWatchThread(platform::Event& stop) { FollowPowerSupply(app_.status, app_.device.Power(), stop); }
uintptr_t Subsystems::ReleaseAudioPower() { return 0; }
void Subsystems::SwitchDisplay(bool) {}
void Subsystems::ResetIdleTimer() {}

// ---- System volume ----

void Subsystems::RecordSystemVolume() {}
void Subsystems::GiveBackSystemVolume() {}
void Subsystems::ApplySavedSystemVolume() {}

// ---- Sensors ----

void Subsystems::StartSensors() {}
void Subsystems::StopSensors(bool) {}
void Subsystems::ApplyOrientation() {}
void Subsystems::StartShakePolling() {}

// ---- Screens: the album flow, About and the pop-up panels ----

// The menu: until the panels exist, More goes straight to the menu's library-folder entry ("Set
// Library") from the list screens, so that the library can be chosen with the mouse.
void Subsystems::OpenMenu(MenuKind menu) {
  if (menu == MenuKind::Library) screens_.library().ShowFolderBrowser();
}
bool Subsystems::PanelShown() const { return app_.presentation.screens.panel != 0; }
void Subsystems::PanelTouch(TouchPhase, int, int) {}
void Subsystems::DrawPanel() {}
// The album flow (SubsystemsFlow.cpp) takes its own; About does not exist yet.
bool Subsystems::ScreenPress(ScreenState screen, int x, int y) {
  return screen == ScreenState::AlbumFlow && AlbumFlowPress(x, y);
}
void Subsystems::ScreenDrag(ScreenState screen, int x, int y, int, int) {
  if (screen == ScreenState::AlbumFlow) AlbumFlowMove(x, y);
}
void Subsystems::ScreenRelease(ScreenState screen, int x, int y, bool slow) {
  if (screen == ScreenState::AlbumFlow) AlbumFlowRelease(x, y, slow);
}
void Subsystems::ScreenFlick(ScreenState screen, int step) {
  if (screen == ScreenState::AlbumFlow) AlbumFlowFlick(step);
}
// What exists of About: black under the status bar.
void Subsystems::DrawScreen(ScreenState screen) {
  if (screen == ScreenState::AlbumFlow) {
    DrawAlbumFlow();
  } else {
    app_.presentation.display.Clear(0);
  }
}
bool Subsystems::ScreenAnimating(ScreenState) const { return false; }

bool Subsystems::OutputUsesOpenGl() const { return false; }
bool Subsystems::OutputKeepsDisplayUpright() const { return false; }
void Subsystems::ShowWaitCursor(bool) {}

}  // namespace mivo
