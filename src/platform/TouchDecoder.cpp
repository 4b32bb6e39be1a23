/*
 * Turns evdev events into window messages. Absolute axes set the raw position (only slot 0 on a
 * multitouch panel), and BTN_TOUCH sets the finger state. Each SYN_REPORT ends a frame that sends
 * at most one of down, move or up, in screen pixels after mounting correction. SYN_DROPPED
 * discards events until the next report, and other keys become key messages when they map to a
 * virtual key.
 */
#include "platform/TouchDecoder.h"

#include <algorithm>

namespace mivo::platform {

namespace {

constexpr uintptr_t kFingerDownFlag = 0x0001;  // MK_LBUTTON

// A raw value's place along its range, 0 to 1.
double Along(int value, AxisRange range) {
  const double span = static_cast<double>(range.maximum) - range.minimum;
  if (span <= 0) return 0;
  return std::clamp((static_cast<double>(value) - range.minimum) / span, 0.0, 1.0);
}

// Maps 0..1 onto pixels 0..side-1 with rounding: 0.5 on a width of 480 gives 240.
int OnSide(double along, int side) { return static_cast<int>(along * (side - 1) + 0.5); }

}  // namespace

TouchDecoder::TouchDecoder(AxisRange rangeX, AxisRange rangeY, TouchMounting mounting, int width, int height)
    : rangeX_(rangeX),
      rangeY_(rangeY),
      mounting_(mounting),
      width_(std::max(width, 1)),
      height_(std::max(height, 1)) {}

void TouchDecoder::ScreenPoint(int rawX, int rawY, int& x, int& y) const {
  double across = Along(rawX, rangeX_);
  double down = Along(rawY, rangeY_);
  // Axes are swapped before inversion, so invertX and invertY refer to screen directions.
  if (mounting_.swapAxes) std::swap(across, down);
  if (mounting_.invertX) across = 1 - across;
  if (mounting_.invertY) down = 1 - down;
  x = OnSide(across, width_);
  y = OnSide(down, height_);
}

void TouchDecoder::TakeAbsolute(uint16_t code, int value) {
  // The kernel sends a multitouch panel's contacts before the single-touch axes it derives from them.
  if (code == ABS_MT_SLOT || code == ABS_MT_POSITION_X || code == ABS_MT_POSITION_Y) multitouch_ = true;
  if (multitouch_) {
    if (code == ABS_MT_SLOT) slot_ = value;
    // Positions from any slot other than 0 are dropped, so a second finger does not move the
    // pointer.
    if (slot_ != 0) return;
    if (code == ABS_MT_POSITION_X) rawX_ = value, moved_ = true;
    if (code == ABS_MT_POSITION_Y) rawY_ = value, moved_ = true;
    return;
  }
  if (code == ABS_X) rawX_ = value, moved_ = true;
  if (code == ABS_Y) rawY_ = value, moved_ = true;
}

void TouchDecoder::EndFrame(std::vector<InputMessage>& out) {
  // With the finger up, the last point is kept so that WM_LBUTTONUP reports where the finger was
  // lifted.
  int x = lastX_;
  int y = lastY_;
  if (fingerDown_) ScreenPoint(rawX_, rawY_, x, y);
  if (fingerDown_ && !wasDown_) {
    out.push_back({WM_LBUTTONDOWN, kFingerDownFlag, MakePointParam(x, y)});
  } else if (fingerDown_ && moved_ && (x != lastX_ || y != lastY_)) {
    out.push_back({WM_MOUSEMOVE, kFingerDownFlag, MakePointParam(x, y)});
  } else if (!fingerDown_ && wasDown_) {
    out.push_back({WM_LBUTTONUP, 0, MakePointParam(x, y)});
  }
  wasDown_ = fingerDown_;
  lastX_ = x;
  lastY_ = y;
  moved_ = false;
}

void TouchDecoder::Take(const input_event& event, std::vector<InputMessage>& out) {
  if (event.type == EV_SYN) {
    if (event.code == SYN_DROPPED) {
      dropping_ = true;
    } else if (event.code == SYN_REPORT) {
      if (!dropping_) EndFrame(out);
      // The report that ends a dropped stretch sends nothing; the finger state and raw position
      // keep their earlier values.
      dropping_ = false;
    }
    return;
  }
  if (dropping_) return;
  if (event.type == EV_ABS) {
    TakeAbsolute(event.code, event.value);
  } else if (event.type == EV_KEY && event.code == BTN_TOUCH) {
    fingerDown_ = event.value != 0;
  } else if (event.type == EV_KEY) {
    if (auto key = VirtualKeyForKernelKey(event.code))
      out.push_back({event.value == 0 ? WM_KEYUP : WM_KEYDOWN, *key, 0});
  }
}

}  // namespace mivo::platform
