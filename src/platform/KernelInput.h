// The touch screen and keys of a console without a display server: the kernel's input devices
// (evdev). The first device that reports an absolute position (ABS_MT_POSITION_X/Y or ABS_X/Y) and
// BTN_TOUCH is the touch screen; its positions are scaled from the device's axis ranges onto the
// screen and become the window's press, move and release messages. Keys of the devices that have
// any of the keys the window maps become the same key messages a desktop window's keys do.
//
// device.ini (a simulated device's, or $XDG_CONFIG_HOME/mivo/device.ini on this machine) tunes it:
//   touch_device = PATH          read this device, or a file of recorded `struct input_event`
//                                records, instead of searching /dev/input/event*
//   touch_range = X0 X1 Y0 Y1    the axis ranges (a panel that reports wrong ones, or a recording)
//   touch_swap_axes = 1          the panel's X runs along the screen's height (mounted turned)
//   touch_invert_x = 1, touch_invert_y = 1   the axis runs the other way on the screen
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/DeviceProperties.h"

namespace mivo::platform {

struct AxisRange {
  int minimum = 0;
  int maximum = 0;
  friend bool operator==(const AxisRange&, const AxisRange&) = default;
};

// How a panel is mounted in front of the screen.
struct TouchMounting {
  bool swapAxes = false;
  bool invertX = false;
  bool invertY = false;
};

struct KernelInputSettings {
  // Read this device (or recording) only; none: search /dev/input for the touch screen and keys.
  std::optional<std::filesystem::path> device;
  // The panel's X and Y ranges as device.ini gives them; none: the device's own.
  std::optional<AxisRange> rangeX;
  std::optional<AxisRange> rangeY;
  TouchMounting mounting;
};

// The settings above from device.ini's keys; a touch_range that is not four numbers with each
// maximum above its minimum is reported and left out.
KernelInputSettings KernelInputSettingsOf(const DeviceProperties& properties, const Diagnostics& diagnostics);

// The window's virtual key for a kernel key code (linux/input-event-codes.h); nullopt for keys the
// window does not map.
std::optional<uint32_t> VirtualKeyForKernelKey(uint16_t code);

}  // namespace mivo::platform
