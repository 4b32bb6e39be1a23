// Brings the playback subsystem into a running program: makes the tag reader and the player engine
// (on the player the command line or the device chose) with its host.
#pragma once

#include <string>

#include "playback/PlayerEngine.h"

namespace mivo {

struct AppState;

// Start-up's CreatePlayer, on the player the command line or the device chose. False with `error`
// set when no player could be made.
bool CreatePlaybackEngine(AppState& app, PlayerEngineHost& host, std::u16string& error);
// The same on a player of the caller's making (tests script their own).
bool CreatePlaybackEngine(AppState& app, PlayerEngineHost& host, const PlayerFactory& makePlayer,
                          std::u16string& error);

}  // namespace mivo
