// Keeping the player's window in front of the system's own media player, and getting it out of the
// way on request.
#pragma once

namespace mivo {

struct AppState;

// Stops the screen output, minimises the main window and remembers when.
void MinimizePlayer(AppState& app);
// Minimises the stock media player's window when it shows up, and brings the lock screen (or the
// player itself) back to the front, unless the player was minimised on purpose.
void HideStockPlayer(AppState& app);

}  // namespace mivo
