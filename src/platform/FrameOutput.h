// A physical screen that finished frames are copied to: the Linux frame buffer, a desktop window or
// memory. The program composes every frame in a back buffer that already has the screen's pixel
// layout, so presenting is one copy with no conversion per pixel.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/EventSource.h"
#include "platform/Message.h"

namespace mivo::platform {

enum class FramePixelLayout : uint8_t { kRgb565, kRgb555 };

struct FrameGeometry {
  int width = 0;
  int height = 0;
  FramePixelLayout layout = FramePixelLayout::kRgb565;
  friend bool operator==(const FrameGeometry&, const FrameGeometry&) = default;
};

class FrameOutput {
 public:
  virtual ~FrameOutput() = default;
  virtual FrameGeometry Geometry() const = 0;
  // Copies one frame of exactly width × height pixels (rows top first, no padding) to the screen.
  // False when the frame did not get there (a frame of the wrong size is refused).
  virtual bool Present(std::span<const uint16_t> pixels) = 0;
  // Gives the screen a new size, as a window does when the system turns its output. Outputs whose
  // size is fixed by hardware refuse any size but their own.
  virtual bool Resize(int width, int height) {
    return width == Geometry().width && height == Geometry().height;
  }
  // The panel behind the screen powered down (off) or lit again (on). Only a frame buffer has a
  // panel of its own to switch; other screens answer false.
  virtual bool SwitchPanel(bool on) {
    (void)on;
    return false;
  }
  // The title of the screen's window on a desktop (UTF-8); screens without one ignore it.
  virtual void SetTitle(const std::string& title) { (void)title; }
  // The screen as its viewer holds it: the system's display orientation (0, 1 = 90°, 2 = 180°,
  // 4 = 270°). A desktop window standing in for a phone shows its frames turned that way, so that a
  // frame drawn for the turned phone is upright on the monitor; other screens ignore it.
  virtual void ShowTurned(int rotationCode) { (void)rotationCode; }
  // The input that comes with the screen (a desktop window's mouse and keys), as an event source
  // that turns it into messages to `target`. Null when the screen brings none; `error` is set when it
  // should have but could not.
  virtual std::unique_ptr<EventSource> OpenInput(class WindowSystem& windows, WindowHandle target,
                                                 std::string& error) {
    (void)windows, (void)target, (void)error;
    return nullptr;
  }
};

}  // namespace mivo::platform
