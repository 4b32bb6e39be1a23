// The parts of the program that are still to be built, in one place: the library screens and Now
// Playing, the album flow and the panels; the phone's calls and status watchers; power and the
// backlight; the sensors; the system volume. Each body here is what the
// program does until its piece exists (mostly nothing); the work that builds a piece replaces its
// bodies with calls into the new subsystem and removes them from this file.
#include "app/AppState.h"
#include "app/Subsystems.h"

namespace mivo {

// ---- Status watchers and phone ----

void Subsystems::ReadSystemStatus() {}
void Subsystems::RefreshClockText() {}
void Subsystems::ReadBatteryAndOperator() {}
void Subsystems::ReadOperator() {}
void Subsystems::ReadRingerProfile() {}
void Subsystems::InitTelephony() {}
void Subsystems::CloseTelephony() {}

// ---- Power and backlight ----

void Subsystems::QueryDisplayPowerSupport() {}
void Subsystems::EnterUnattendedMode() {}
void Subsystems::LeaveUnattendedMode() {}
void Subsystems::ReadSuspendTimeouts() {}
void Subsystems::PowerWatchThread(platform::Event& stop) { stop.Wait(); }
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

// ---- Screens: Now Playing, the album flow, About and the pop-up panels ----

// The menu: until the panels exist, More goes straight to the menu's library-folder entry ("Set
// Library") from the list screens, so that the library can be chosen with the mouse.
void Subsystems::OpenMenu(MenuKind menu) {
  if (menu == MenuKind::Library) screens_.library().ShowFolderBrowser();
}
bool Subsystems::PanelShown() const { return app_.presentation.screens.panel != 0; }
void Subsystems::PanelTouch(TouchPhase, int, int) {}
void Subsystems::DrawPanel() {}
bool Subsystems::ScreenPress(ScreenState, int, int) { return false; }
void Subsystems::ScreenDrag(ScreenState, int, int, int, int) {}
void Subsystems::ScreenRelease(ScreenState, int, int, bool) {}
void Subsystems::ScreenFlick(ScreenState, int) {}
// What exists of these screens: black under the status bar (and Now Playing's tab bar).
void Subsystems::DrawScreen(ScreenState) { app_.presentation.display.Clear(0); }
bool Subsystems::ScreenAnimating(ScreenState) const { return false; }

bool Subsystems::InfoOverlayFading() const { return false; }
void Subsystems::RestartTextAnimations() {}
void Subsystems::AlbumFlowOpening(bool) {}
void Subsystems::MoveLayoutRotation(uint8_t) {}
bool Subsystems::OutputUsesOpenGl() const { return false; }
bool Subsystems::OutputKeepsDisplayUpright() const { return false; }
void Subsystems::ShowWaitCursor(bool) {}
void Subsystems::ChangeCover(int) { LoadAlbumArt(); }
void Subsystems::RedrawPlayModeButtons() {}
void Subsystems::FolderGroupLayout() {}
void Subsystems::RedrawTimeDisplay() {}
void Subsystems::ShowSongTexts(const TagInfo*) {}
void Subsystems::ShowItemInfo(std::u16string_view, std::u16string_view) {}
void Subsystems::LayOutTexts() {}
void Subsystems::RedrawTimes() {}

}  // namespace mivo
