#include "platform/SdlSubsystem.h"

#include <SDL.h>

namespace mivo::platform {

SdlSubsystem::SdlSubsystem(Kind kind) : flags_(kind == Kind::kVideo ? SDL_INIT_VIDEO : SDL_INIT_EVENTS) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  ok_ = SDL_InitSubSystem(flags_) == 0;
  if (!ok_) error_ = SDL_GetError();
}

SdlSubsystem::~SdlSubsystem() {
  if (ok_) SDL_QuitSubSystem(flags_);
}

}  // namespace mivo::platform
