// OpenGL ES 1.x on Mesa through EGL, drawing offscreen: a pbuffer on Mesa's surfaceless platform (or
// on the default display where that platform is missing), in the exact RGB565 configuration with a
// 16-bit depth buffer. Mesa lists deeper configurations first, so the configuration is picked by
// hand from eglChooseConfig's whole list. The SDL window keeps its software renderer, so this
// context can stay current on the main thread for the program's whole run.
#pragma once

#include <memory>
#include <string>

#include "platform/Gles.h"

namespace mivo::platform {

// Set to anything but "" or "0", this environment variable makes OpenGL ES unavailable (the album
// flow then draws with its flat renderer).
inline constexpr const char* kNoOpenGlVariable = "MIVO_NO_OPENGL";
bool OpenGlSwitchedOff();

// A width × height offscreen context, current on the calling thread. Every EGL call is checked with
// eglGetError; on the first failure everything made so far is torn down and `error` names the step.
// The object tears down in this order: nothing current, the surface, the context, the display.
std::unique_ptr<Gles> OpenMesaGles(int width, int height, std::string& error);

}  // namespace mivo::platform
