// Turns a stream of evdev records from one input device into the window's messages. Positions and
// BTN_TOUCH are gathered until the frame's SYN_REPORT, then the frame becomes at most one touch
// message: a press when the finger came down, a move when it moved while down, a release (at the
// last position) when it lifted. A multitouch panel is followed by its first contact (slot 0); its
// single-touch axes, which the kernel also reports, are ignored so that a second finger never
// moves the first. Keys become WM_KEYDOWN (also while the kernel repeats them) and WM_KEYUP at once.
// After SYN_DROPPED (the kernel's buffer overflowed) the records up to the next SYN_REPORT are
// dropped.
#pragma once

#include <linux/input.h>

#include <cstdint>
#include <vector>

#include "platform/KernelInput.h"
#include "platform/Message.h"

namespace mivo::platform {

// A window message made from input: its number and parameters.
struct InputMessage {
  uint32_t id = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
  friend bool operator==(const InputMessage&, const InputMessage&) = default;
};

class TouchDecoder {
 public:
  // rangeX/rangeY: the device's ranges of its position axes; the screen is width × height pixels.
  // Whether the device is a multitouch one is seen from its records.
  TouchDecoder(AxisRange rangeX, AxisRange rangeY, TouchMounting mounting, int width, int height);

  // Appends what the record completes to `out`.
  void Take(const input_event& event, std::vector<InputMessage>& out);

  // The screen point of a raw position (clamped to the screen).
  void ScreenPoint(int rawX, int rawY, int& x, int& y) const;

 private:
  void TakeAbsolute(uint16_t code, int value);
  void EndFrame(std::vector<InputMessage>& out);

  AxisRange rangeX_;
  AxisRange rangeY_;
  bool multitouch_ = false;
  TouchMounting mounting_;
  int width_;
  int height_;

  int slot_ = 0;
  int rawX_ = 0;
  int rawY_ = 0;
  bool fingerDown_ = false;  // as the device says in this frame
  bool wasDown_ = false;     // as the window was last told
  bool moved_ = false;
  int lastX_ = 0;
  int lastY_ = 0;
  bool dropping_ = false;
};

}  // namespace mivo::platform
