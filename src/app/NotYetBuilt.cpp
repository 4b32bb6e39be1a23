// The parts of the program that are still to be built, in one place: the album flow; power and the
// backlight; the sensors; the system volume. Each body here is what the program does
// until its piece exists (mostly nothing); the work that builds a piece replaces its bodies with
// calls into the new subsystem and removes them from this file.
#include "app/AppState.h"
#include "app/Subsystems.h"

namespace mivo {

// ---- Screens: the album flow ----
bool Subsystems::ScreenPress(ScreenState, int, int) { return false; }
void Subsystems::ScreenDrag(ScreenState, int, int, int, int) {}
void Subsystems::ScreenRelease(ScreenState, int, int, bool) {}
void Subsystems::ScreenFlick(ScreenState, int) {}
// What exists of these screens: black under the status bar.
void Subsystems::DrawScreen(ScreenState) { app_.presentation.display.Clear(0); }
bool Subsystems::ScreenAnimating(ScreenState) const { return false; }

void Subsystems::AlbumFlowOpening(bool) {}
void Subsystems::MoveLayoutRotation(uint8_t) {}
bool Subsystems::OutputUsesOpenGl() const { return false; }
bool Subsystems::OutputKeepsDisplayUpright() const { return false; }

}  // namespace mivo
