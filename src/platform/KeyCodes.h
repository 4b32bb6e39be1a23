// The virtual key codes of the handheld's keys, as key messages carry them. The window's input maps
// desktop keys onto these; the program reads nothing else.
#pragma once

#include <cstdint>

namespace mivo {

inline constexpr uint32_t kKeyAction = 0x0D;  // the centre of the navigation pad
inline constexpr uint32_t kKeyLeft = 0x25;
inline constexpr uint32_t kKeyUp = 0x26;
inline constexpr uint32_t kKeyRight = 0x27;
inline constexpr uint32_t kKeyDown = 0x28;
inline constexpr uint32_t kKeyHome = 0x5B;
inline constexpr uint32_t kKeyHome2 = 0x5C;
inline constexpr uint32_t kKeySoft1 = 0x70;  // left soft key
inline constexpr uint32_t kKeySoft2 = 0x71;  // right soft key
inline constexpr uint32_t kKeyTalk = 0x72;
inline constexpr uint32_t kKeyEnd = 0x73;
inline constexpr uint32_t kKeyVolumeUp = 0x75;
inline constexpr uint32_t kKeyVolumeDown = 0x76;
inline constexpr uint32_t kKeyDisplayToggle = 0xC3;  // the key the phone sends as F8

// A desktop keyboard's Escape: back out of what is shown (a panel, Now Playing, a sub-list).
inline constexpr uint32_t kKeyEscape = 0x1B;

// The media keys of a desktop keyboard.
inline constexpr uint32_t kKeyDesktopVolumeDown = 0xAE;
inline constexpr uint32_t kKeyDesktopVolumeUp = 0xAF;
inline constexpr uint32_t kKeyMediaNext = 0xB0;
inline constexpr uint32_t kKeyMediaPrevious = 0xB1;
inline constexpr uint32_t kKeyMediaStop = 0xB2;
inline constexpr uint32_t kKeyMediaPlayPause = 0xB3;

}  // namespace mivo
