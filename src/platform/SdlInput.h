// What an SDL event means to the handheld: the mouse stands in for the finger on the touch screen,
// a few desktop keys for the phone's hardware keys, and the window's own events for the window
// system's close and focus.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

#include "platform/KeyCodes.h"
#include "platform/Message.h"

namespace mivo::platform {

// The button flag a touch message carries while the finger is down.
inline constexpr uintptr_t MK_LBUTTON = 0x0001;

// The desktop key that turns the phone between upright and sideways.
inline constexpr SDL_Keycode kTurnKey = SDLK_F9;

// The phone key for a desktop key; nullopt for keys the phone does not have.
std::optional<uint32_t> VirtualKeyFor(SDL_Keycode key);

struct InputEvent {
  enum class Kind : uint8_t { kNone, kMessage, kFocusGained, kFocusLost, kExposed };
  Kind kind = Kind::kNone;
  uint32_t message = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
};

// Where the mouse pointer was last seen, in screen pixels: a wheel turn scrolls what lies under it.
struct PointerPosition {
  int x = 0;
  int y = 0;
};

// A touch screen reports no movement without a finger on it, so mouse motion with the left button up
// means nothing (it only moves `pointer`). A wheel turn becomes WM_MOUSEWHEEL at the pointer, a notch
// towards the user scrolling down the list. Resizing the window wider than tall, or taller than wide,
// and the turn key ask for the display to be turned (kMessageTurnDisplay).
InputEvent TranslateSdlEvent(const SDL_Event& event, PointerPosition& pointer);

}  // namespace mivo::platform
