// Window handles, messages and the message numbers that the platform itself knows.
#pragma once

#include <cstdint>

namespace mivo::platform {

// A window of this process or a named endpoint of another one; 0 is "no window".
using WindowHandle = std::uintptr_t;

struct Message {
  WindowHandle window = 0;
  uint32_t id = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
};

// Anything that can post a message to a window: the window system, or a test's recorder.
class MessagePoster {
 public:
  virtual ~MessagePoster() = default;
  // Thread-safe. False when the window does not exist.
  virtual bool PostMessage(WindowHandle window, uint32_t id, uintptr_t wParam, intptr_t lParam) = 0;
};

// Standard message numbers.
inline constexpr uint32_t WM_NULL = 0x0000;
inline constexpr uint32_t WM_CREATE = 0x0001;
inline constexpr uint32_t WM_DESTROY = 0x0002;
inline constexpr uint32_t WM_ACTIVATE = 0x0006;
inline constexpr uint32_t WM_SETFOCUS = 0x0007;
inline constexpr uint32_t WM_KILLFOCUS = 0x0008;
inline constexpr uint32_t WM_PAINT = 0x000F;
inline constexpr uint32_t WM_CLOSE = 0x0010;
inline constexpr uint32_t WM_QUIT = 0x0012;
inline constexpr uint32_t WM_ERASEBKGND = 0x0014;
inline constexpr uint32_t WM_SETTINGCHANGE = 0x001A;
inline constexpr uint32_t WM_KEYDOWN = 0x0100;
inline constexpr uint32_t WM_KEYUP = 0x0101;
inline constexpr uint32_t WM_COMMAND = 0x0111;
inline constexpr uint32_t WM_TIMER = 0x0113;
inline constexpr uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
inline constexpr uint32_t WM_FORWARDMSG = 0x037F;
inline constexpr uint32_t WM_USER = 0x0400;
inline constexpr uint32_t WM_APP = 0x8000;
// The desktop window asks for the simulated display to be turned as a phone's is when it is turned:
// wParam is a rotation code (0, 1, 2 or 4) or one of the three requests below.
inline constexpr uint32_t kMessageTurnDisplay = WM_USER + 0x60;
inline constexpr uintptr_t kTurnDisplayToggle = 0xFF;     // upright and a quarter turn in turn
inline constexpr uintptr_t kTurnDisplaySideways = 0xFE;   // a quarter turn unless sideways already
inline constexpr uintptr_t kTurnDisplayUpright = 0xFD;    // upright unless upright or upside down

// Window style bits the program uses.
inline constexpr uint32_t WS_DISABLED = 0x08000000;
inline constexpr uint32_t WS_VISIBLE = 0x10000000;

// Packs two 16-bit coordinates the way touch messages carry them.
constexpr intptr_t MakePointParam(int x, int y) {
  return static_cast<intptr_t>((static_cast<uint32_t>(y & 0xFFFF) << 16) | static_cast<uint32_t>(x & 0xFFFF));
}
constexpr int PointParamX(intptr_t lParam) { return static_cast<int16_t>(lParam & 0xFFFF); }
constexpr int PointParamY(intptr_t lParam) { return static_cast<int16_t>((lParam >> 16) & 0xFFFF); }

// A wheel message's turn: the high word of its first parameter, kWheelDelta a notch, positive when
// the wheel turns away from the user (towards the top of a list).
inline constexpr int kWheelDelta = 120;
constexpr uintptr_t MakeWheelParam(int delta) { return static_cast<uintptr_t>(static_cast<uint16_t>(delta)) << 16; }
constexpr int WheelParamDelta(uintptr_t wParam) { return static_cast<int16_t>((wParam >> 16) & 0xFFFF); }

}  // namespace mivo::platform
