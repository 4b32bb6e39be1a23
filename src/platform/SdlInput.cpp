/*
 * Maps SDL events to the message-shaped InputEvent the main window understands. Left mouse buttons
 * and dragging become touch messages at window coordinates, and keys become phone keys through
 * VirtualKeyFor. The wheel becomes WM_MOUSEWHEEL at the last pointer position, and window events
 * become close, focus, expose or turn requests. TranslateSdlEvent updates the caller's
 * PointerPosition on every button or motion event, and the wheel case reads it from there.
 * Anything unmapped gives a default InputEvent of kind kNone.
 */
#include "platform/SdlInput.h"

namespace mivo::platform {

namespace {

InputEvent Post(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  return {InputEvent::Kind::kMessage, message, wParam, lParam};
}

InputEvent FromWindowEvent(const SDL_WindowEvent& window) {
  switch (window.event) {
    case SDL_WINDOWEVENT_CLOSE: return Post(WM_CLOSE, 0, 0);
    case SDL_WINDOWEVENT_FOCUS_GAINED: return {InputEvent::Kind::kFocusGained};
    case SDL_WINDOWEVENT_FOCUS_LOST: return {InputEvent::Kind::kFocusLost};
    case SDL_WINDOWEVENT_EXPOSED: return {InputEvent::Kind::kExposed};
    // The user made the window wider than tall (or taller than wide): the phone was turned.
    case SDL_WINDOWEVENT_RESIZED:
      // data1 and data2 are the new width and height: 640×480 asks for sideways, 480×640 for
      // upright, and a square window counts as upright.
      return Post(kMessageTurnDisplay, window.data1 > window.data2 ? kTurnDisplaySideways : kTurnDisplayUpright, 0);
    default: return {};
  }
}

}  // namespace

std::optional<uint32_t> VirtualKeyFor(SDL_Keycode key) {
  switch (key) {
    case SDLK_LEFT: return kKeyLeft;
    case SDLK_UP: return kKeyUp;
    case SDLK_RIGHT: return kKeyRight;
    case SDLK_DOWN: return kKeyDown;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE: return kKeyAction;
    case SDLK_ESCAPE: return kKeyEscape;
    case SDLK_F1: return kKeySoft1;
    case SDLK_F2: return kKeySoft2;
    case SDLK_F3: return kKeyTalk;
    case SDLK_F4: return kKeyEnd;
    case SDLK_F6: return kKeyVolumeUp;
    case SDLK_F7: return kKeyVolumeDown;
    case SDLK_F8: return kKeyDisplayToggle;
    case SDLK_HOME: return kKeyHome;
    case SDLK_AUDIOPLAY: return kKeyMediaPlayPause;
    case SDLK_AUDIOSTOP: return kKeyMediaStop;
    case SDLK_AUDIONEXT: return kKeyMediaNext;
    case SDLK_AUDIOPREV: return kKeyMediaPrevious;
    case SDLK_VOLUMEUP: return kKeyDesktopVolumeUp;
    case SDLK_VOLUMEDOWN: return kKeyDesktopVolumeDown;
    default: return std::nullopt;
  }
}

InputEvent TranslateSdlEvent(const SDL_Event& event, PointerPosition& pointer) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // The pointer is stored before the button check, so right or middle clicks still move where
      // a later wheel turn scrolls.
      pointer = {event.button.x, event.button.y};
      if (event.button.button != SDL_BUTTON_LEFT) return {};
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      return Post(down ? WM_LBUTTONDOWN : WM_LBUTTONUP, down ? MK_LBUTTON : 0,
                  MakePointParam(event.button.x, event.button.y));
    }
    case SDL_MOUSEMOTION:
      pointer = {event.motion.x, event.motion.y};
      // Without the left button held, motion only updates the pointer and posts nothing.
      if ((event.motion.state & SDL_BUTTON_LMASK) == 0) return {};
      return Post(WM_MOUSEMOVE, MK_LBUTTON, MakePointParam(event.motion.x, event.motion.y));
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // F9 turns the phone between upright and sideways.
      if (event.key.keysym.sym == kTurnKey) {
        // Only the press toggles, so one press turns the display once; the release yields kNone.
        return event.type == SDL_KEYDOWN ? Post(kMessageTurnDisplay, kTurnDisplayToggle, 0) : InputEvent{};
      }
      // Keys with no phone counterpart are dropped, on press and release alike.
      auto key = VirtualKeyFor(event.key.keysym.sym);
      if (!key) return {};
      return Post(event.type == SDL_KEYDOWN ? WM_KEYDOWN : WM_KEYUP, *key, 0);
    }
    case SDL_MOUSEWHEEL: {
      int notches = event.wheel.y;
      // A flipped wheel reports y with the opposite sign, so negating it gives the same notch
      // count for the same turn: y = -2 flipped becomes 2 notches, or 2 × kWheelDelta.
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      // A purely horizontal scroll has y 0 and posts nothing.
      if (notches == 0) return {};
      return Post(WM_MOUSEWHEEL, MakeWheelParam(notches * kWheelDelta), MakePointParam(pointer.x, pointer.y));
    }
    case SDL_WINDOWEVENT: return FromWindowEvent(event.window);
    default: return {};
  }
}

}  // namespace mivo::platform
