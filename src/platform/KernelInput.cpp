/*
 * Turns device.ini's touch keys into KernelInputSettings and maps kernel key codes onto the
 * window's virtual keys. Several kernel keys can share one virtual key, e.g. Enter, keypad Enter,
 * Space, OK and Select all give the action key.
 */
#include "platform/KernelInput.h"

#include <linux/input-event-codes.h>

#include <sstream>

#include "platform/KeyCodes.h"

namespace mivo::platform {

namespace {

// A missing key reads as the default 0, so only a nonzero value turns a mounting flag on.
bool Flag(const DeviceProperties& properties, std::string_view key) { return properties.IntValue(key, 0) != 0; }

}  // namespace

KernelInputSettings KernelInputSettingsOf(const DeviceProperties& properties, const Diagnostics& diagnostics) {
  KernelInputSettings settings;
  // An empty touch_device counts as absent, which leaves the search of /dev/input on.
  if (auto device = properties.Value("touch_device"); device && !device->empty()) settings.device = *device;
  if (auto range = properties.Value("touch_range")) {
    std::istringstream numbers(*range);
    AxisRange x, y;
    std::string rest;
    // The range must be exactly four integers: "0 4095 0 4095" passes, while "0 4095 0", a fifth
    // word or a maximum not above its minimum is reported and leaves both ranges unset.
    if (numbers >> x.minimum >> x.maximum >> y.minimum >> y.maximum && !(numbers >> rest) &&
        x.maximum > x.minimum && y.maximum > y.minimum) {
      settings.rangeX = x;
      settings.rangeY = y;
    } else {
      diagnostics.Report("device.ini: touch_range needs X0 X1 Y0 Y1, each maximum above its minimum: " + *range);
    }
  }
  settings.mounting = {Flag(properties, "touch_swap_axes"), Flag(properties, "touch_invert_x"),
                       Flag(properties, "touch_invert_y")};
  return settings;
}

std::optional<uint32_t> VirtualKeyForKernelKey(uint16_t code) {
  switch (code) {
    case KEY_LEFT: return kKeyLeft;
    case KEY_UP: return kKeyUp;
    case KEY_RIGHT: return kKeyRight;
    case KEY_DOWN: return kKeyDown;
    case KEY_ENTER:
    case KEY_KPENTER:
    case KEY_SPACE:
    case KEY_OK:
    case KEY_SELECT: return kKeyAction;
    case KEY_ESC:
    case KEY_BACK: return kKeyEscape;
    case KEY_F1: return kKeySoft1;
    case KEY_F2: return kKeySoft2;
    case KEY_F3: return kKeyTalk;
    case KEY_F4: return kKeyEnd;
    case KEY_F6: return kKeyVolumeUp;
    case KEY_F7: return kKeyVolumeDown;
    case KEY_F8: return kKeyDisplayToggle;
    case KEY_HOME: return kKeyHome;
    case KEY_PLAYPAUSE:
    case KEY_PLAY:
    case KEY_PAUSE: return kKeyMediaPlayPause;
    case KEY_STOPCD: return kKeyMediaStop;
    case KEY_NEXTSONG: return kKeyMediaNext;
    case KEY_PREVIOUSSONG: return kKeyMediaPrevious;
    case KEY_VOLUMEUP: return kKeyDesktopVolumeUp;
    case KEY_VOLUMEDOWN: return kKeyDesktopVolumeDown;
    default: return std::nullopt;
  }
}

}  // namespace mivo::platform
