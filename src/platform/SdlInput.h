// What an SDL event means to the handheld: the mouse stands in for the finger on the touch screen,
// a few desktop keys for the phone's hardware keys, and the window's own events for the window
// system's close and focus.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

#include "platform/Message.h"

namespace mivo::platform {

// Virtual key codes of the phone's keys.
inline constexpr uint32_t VK_RETURN = 0x0D;
inline constexpr uint32_t VK_LEFT = 0x25;
inline constexpr uint32_t VK_UP = 0x26;
inline constexpr uint32_t VK_RIGHT = 0x27;
inline constexpr uint32_t VK_DOWN = 0x28;
inline constexpr uint32_t VK_LWIN = 0x5B;  // the Home key
inline constexpr uint32_t VK_F1 = 0x70;    // left soft key
inline constexpr uint32_t VK_F2 = 0x71;    // right soft key
inline constexpr uint32_t VK_F3 = 0x72;    // Talk
inline constexpr uint32_t VK_F4 = 0x73;    // End
inline constexpr uint32_t VK_F6 = 0x75;    // volume up
inline constexpr uint32_t VK_F7 = 0x76;    // volume down
inline constexpr uint32_t VK_F8 = 0xC3;    // the key the phone sends as F8 (0xC3)

// The button flag a touch message carries while the finger is down.
inline constexpr uintptr_t MK_LBUTTON = 0x0001;

// The phone key for a desktop key; nullopt for keys the phone does not have.
std::optional<uint32_t> VirtualKeyFor(SDL_Keycode key);

struct InputEvent {
  enum class Kind : uint8_t { kNone, kMessage, kFocusGained, kFocusLost, kExposed };
  Kind kind = Kind::kNone;
  uint32_t message = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
};

// A touch screen reports no movement without a finger on it, so mouse motion with the left button up
// means nothing.
InputEvent TranslateSdlEvent(const SDL_Event& event);

}  // namespace mivo::platform
