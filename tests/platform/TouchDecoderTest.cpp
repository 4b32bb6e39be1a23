// A touch panel's records become the window's touch and key messages: scaling from the axis
// ranges, panels mounted turned, multitouch panels, keys and dropped records.
#include "platform/TouchDecoder.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/KeyCodes.h"

namespace mivo::platform {
namespace {

// A zeroed input_event with only type, code and value set, its timestamp left zero.
input_event Record(uint16_t type, uint16_t code, int32_t value) {
  input_event event{};
  event.type = type;
  event.code = code;
  event.value = value;
  return event;
}

// A SYN_REPORT record, which closes each group of records in the sequences below.
input_event Sync() { return Record(EV_SYN, SYN_REPORT, 0); }

// Passes records to Take one at a time, collecting whatever messages each appends into one vector.
std::vector<InputMessage> Feed(TouchDecoder& decoder, const std::vector<input_event>& records) {
  std::vector<InputMessage> out;
  for (const input_event& record : records) decoder.Take(record, out);
  return out;
}

// Raw 2048 on a 0..4095 axis lands at 240 of 480 columns, and values beyond the range are held at
// the edges. The three mounting flags swap the axes and invert x or y, with the inversion acting
// on the screen axis after the swap, so raw (0, 4095) turned a quarter ends at (0, 0).
TEST(TouchDecoderTest, PositionsAreScaledFromTheAxisRangesAndTheMounting) {
  struct Case {
    const char* name;
    TouchMounting mounting;
    int rawX, rawY;
    int x, y;
  };
  // A panel of 0..4095 on both axes in front of a 480 × 800 screen.
  const Case cases[] = {
      {"corner", {}, 0, 0, 0, 0},
      {"far corner", {}, 4095, 4095, 479, 799},
      {"middle", {}, 2048, 1024, 240, 200},
      {"past the range", {}, 5000, -20, 479, 0},
      {"swapped", {true, false, false}, 1024, 2048, 240, 200},
      {"inverted x", {false, true, false}, 0, 0, 479, 0},
      {"inverted y", {false, false, true}, 0, 0, 0, 799},
      {"turned a quarter", {true, true, false}, 0, 4095, 0, 0},
  };
  for (const Case& c : cases) {
    TouchDecoder decoder({0, 4095}, {0, 4095}, c.mounting, 480, 800);
    int x = -1, y = -1;
    decoder.ScreenPoint(c.rawX, c.rawY, x, y);
    EXPECT_EQ(x, c.x) << c.name;
    EXPECT_EQ(y, c.y) << c.name;
  }
}

// Each report with a change yields one message: a press with wParam 1, a move to the new Y, and a
// release with wParam 0 at the last position.
TEST(TouchDecoderTest, ASingleTouchPanelPressesMovesAndReleases) {
  TouchDecoder decoder({0, 479}, {0, 799}, {}, 480, 800);
  const auto messages = Feed(decoder, {
      Record(EV_ABS, ABS_X, 100), Record(EV_ABS, ABS_Y, 600), Record(EV_KEY, BTN_TOUCH, 1), Sync(),
      Record(EV_ABS, ABS_Y, 500), Sync(),
      Sync(),  // nothing new: no message
      Record(EV_KEY, BTN_TOUCH, 0), Sync(),
  });
  EXPECT_EQ(messages, (std::vector<InputMessage>{{WM_LBUTTONDOWN, 1, MakePointParam(100, 600)},
                                                 {WM_MOUSEMOVE, 1, MakePointParam(100, 500)},
                                                 {WM_LBUTTONUP, 0, MakePointParam(100, 500)}}));
}

// Only the contact in slot 0 moves the pointer; its tracking ID going to -1 together with
// BTN_TOUCH 0 gives the release.
TEST(TouchDecoderTest, AMultitouchPanelFollowsItsFirstContactOnly) {
  TouchDecoder decoder({0, 479}, {0, 799}, {}, 480, 800);
  const auto messages = Feed(decoder, {
      Record(EV_ABS, ABS_MT_SLOT, 0), Record(EV_ABS, ABS_MT_TRACKING_ID, 7),
      Record(EV_ABS, ABS_MT_POSITION_X, 200), Record(EV_ABS, ABS_MT_POSITION_Y, 400),
      Record(EV_KEY, BTN_TOUCH, 1), Record(EV_ABS, ABS_X, 200), Record(EV_ABS, ABS_Y, 400), Sync(),
      // A second finger in slot 1 moves nothing; the emulated single-touch axes are ignored.
      Record(EV_ABS, ABS_MT_SLOT, 1), Record(EV_ABS, ABS_MT_TRACKING_ID, 8),
      Record(EV_ABS, ABS_MT_POSITION_X, 50), Record(EV_ABS, ABS_MT_POSITION_Y, 60),
      Record(EV_ABS, ABS_X, 50), Sync(),
      Record(EV_ABS, ABS_MT_SLOT, 0), Record(EV_ABS, ABS_MT_POSITION_Y, 300), Sync(),
      Record(EV_ABS, ABS_MT_TRACKING_ID, -1), Record(EV_KEY, BTN_TOUCH, 0), Sync(),
  });
  EXPECT_EQ(messages, (std::vector<InputMessage>{{WM_LBUTTONDOWN, 1, MakePointParam(200, 400)},
                                                 {WM_MOUSEMOVE, 1, MakePointParam(200, 300)},
                                                 {WM_LBUTTONUP, 0, MakePointParam(200, 300)}}));
}

// Value 1 presses, 2 repeats as another key-down and 0 releases; unmapped keys are dropped. After
// SYN_DROPPED everything up to the next SYN_REPORT is discarded. Key messages come from the record
// itself, since the last Escape release has no report after it.
TEST(TouchDecoderTest, KeysBecomeTheWindowsKeysAndDroppedRecordsAreSkipped) {
  TouchDecoder decoder({0, 479}, {0, 799}, {}, 480, 800);
  const auto messages = Feed(decoder, {
      Record(EV_KEY, KEY_SPACE, 1), Record(EV_KEY, KEY_SPACE, 2), Record(EV_KEY, KEY_SPACE, 0),
      Record(EV_KEY, KEY_A, 1),  // not one of the window's keys
      Record(EV_KEY, KEY_VOLUMEUP, 1), Sync(),
      Record(EV_SYN, SYN_DROPPED, 0), Record(EV_KEY, BTN_TOUCH, 1), Record(EV_KEY, KEY_ESC, 1), Sync(),
      Record(EV_KEY, KEY_ESC, 0),
  });
  EXPECT_EQ(messages, (std::vector<InputMessage>{{WM_KEYDOWN, kKeyAction, 0},
                                                 {WM_KEYDOWN, kKeyAction, 0},
                                                 {WM_KEYUP, kKeyAction, 0},
                                                 {WM_KEYDOWN, kKeyDesktopVolumeUp, 0},
                                                 {WM_KEYUP, kKeyEscape, 0}}));
}

}  // namespace
}  // namespace mivo::platform
