// The parts of the program that are still to be built, in one place: the album flow; power and the
// backlight; the sensors; the system volume. Each body here is what the program does
// until its piece exists (mostly nothing); the work that builds a piece replaces its bodies with
// calls into the new subsystem and removes them from this file.
#include "app/AppState.h"
#include "app/Subsystems.h"

namespace mivo {

// ---- Screens: the album flow ----
// The album flow (SubsystemsFlow.cpp) takes its own; About is a panel.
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
void Subsystems::DrawScreen(ScreenState screen) {
  if (screen == ScreenState::AlbumFlow) {
    DrawAlbumFlow();
  } else {
    app_.presentation.display.Clear(0);
  }
}
bool Subsystems::ScreenAnimating(ScreenState screen) const {
  return screen == ScreenState::AlbumFlow && AlbumFlowAnimating();
}

bool Subsystems::OutputUsesOpenGl() const { return false; }
bool Subsystems::OutputKeepsDisplayUpright() const { return false; }

}  // namespace mivo
