#include "platform/SdlSubsystem.h"

#include <SDL.h>

#include <cstdlib>

namespace mivo::platform {

namespace {

bool Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && value[0] != '\0';
}

// Only the display servers the environment names: otherwise SDL falls back to its offscreen driver
// when the named display cannot be opened, and the window is shown nowhere. SDL_VIDEODRIVER, when
// set, still decides.
const char* DisplayServerDrivers() {
  if (!Named("WAYLAND_DISPLAY")) return "x11";
  return Named("DISPLAY") ? "wayland,x11" : "wayland";
}

}  // namespace

SdlSubsystem::SdlSubsystem(Kind kind) : flags_(kind == Kind::kVideo ? SDL_INIT_VIDEO : SDL_INIT_EVENTS) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (kind == Kind::kVideo) SDL_SetHint(SDL_HINT_VIDEODRIVER, DisplayServerDrivers());
  ok_ = SDL_InitSubSystem(flags_) == 0;
  if (!ok_) error_ = SDL_GetError();
}

SdlSubsystem::~SdlSubsystem() {
  if (ok_) SDL_QuitSubSystem(flags_);
}

}  // namespace mivo::platform
