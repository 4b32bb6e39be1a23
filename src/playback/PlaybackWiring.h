// Brings the playback subsystem into a running program: makes the tag reader, the player engine
// (on the player the command line or the device chose) and the engine's host, and fills the main
// window's and the library's hooks with the queue's and the engine's operations.
#pragma once

#include <string>

#include "playback/PlayerEngine.h"

namespace mivo {

struct AppState;

// Start-up's CreatePlayer, on the player the command line or the device chose. False with `error`
// set when no player could be made.
bool CreatePlaybackEngine(AppState& app, std::u16string& error);
// The same on a player of the caller's making (tests script their own).
bool CreatePlaybackEngine(AppState& app, const PlayerFactory& makePlayer, std::u16string& error);
// The queue and engine operations behind the main window's and the library's hooks.
void WirePlaybackHooks(AppState& app);

}  // namespace mivo
