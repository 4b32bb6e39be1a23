// Seeking with the Left and Right keys on the Now Playing screen. Each press (auto-repeat too)
// moves the target five seconds further from where the song was at the first press; the player
// seeks only once, when a key is released, so holding a key does not stutter the sound.
#pragma once

#include <cstdint>

namespace mivo {

struct AppState;
class ShellHost;

inline constexpr uint32_t kSeekStepSeconds = 5;

// One press: forward for Right, backward for Left. The target stays within the song; the time
// display shows it at once.
void SeekKeyPressed(AppState& app, ShellHost& host, bool forward);
// A key release: a pending target becomes the position and the player seeks there. False when no
// seek was under way.
bool FinishKeySeek(AppState& app, ShellHost& host);

}  // namespace mivo
