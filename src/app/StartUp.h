// Bringing the program up inside the main window's creation: InitApplication's fixed order, the
// first screen, and the worker threads.
#pragma once

#include <cstdint>

#include "platform/Message.h"

namespace mivo {

struct AppState;
class ShellHost;

// WM_CREATE: stores the window, runs InitApplication and starts the workers. On failure only the
// media library database is put back and the quit message is posted. Always returns 0.
intptr_t OnCreate(AppState& app, ShellHost& host, platform::WindowHandle window);
// The 25 steps of start-up; false when one of them failed.
bool InitApplication(AppState& app, ShellHost& host);
// Reads "lang.ini" (or takes the defaults), has the tab captions drawn in those words, then turns the
// four plural nouns to lower case for counts.
void LoadLanguageStrings(AppState& app, ShellHost& host);
// The first time: resumes the last song or places the album flow, then enables, shows and brings
// the window to the front. Later: redraws the current screen. Then starts the periodic timers.
void ShowFirstScreen(AppState& app, ShellHost& host);

}  // namespace mivo
