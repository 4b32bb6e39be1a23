// The device's hardware keys on the main window. Arrow keys are first turned with the screen; every
// press counts as user activity for the display-off timers. Presses act at once (volume, seek,
// minimise, close); releases act only on the Now Playing screen and in the album flow, and not while
// the key guard holds off the key that brought the program to the front.
#pragma once

#include <cstdint>

namespace mivo {

struct AppState;

inline constexpr uint32_t kKeyAction = 0x0D;
inline constexpr uint32_t kKeyHome = 0x5B;
inline constexpr uint32_t kKeyHome2 = 0x5C;
inline constexpr uint32_t kKeySoft1 = 0x70;
inline constexpr uint32_t kKeySoft2 = 0x71;
inline constexpr uint32_t kKeyTalk = 0x72;
inline constexpr uint32_t kKeyEnd = 0x73;
inline constexpr uint32_t kKeyVolumeUp = 0x75;
inline constexpr uint32_t kKeyVolumeDown = 0x76;
inline constexpr uint32_t kKeyDisplayToggle = 0xC3;

// The volume keys' steps: up is larger than down, as on the handheld.
inline constexpr int kVolumeKeyUpStep = 6;
inline constexpr int kVolumeKeyDownStep = -4;

void OnKeyDown(AppState& app, uint32_t virtualKey);
void OnKeyUp(AppState& app, uint32_t virtualKey);

}  // namespace mivo
