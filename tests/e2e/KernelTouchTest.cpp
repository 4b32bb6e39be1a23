// The kernel's touch screen, end to end: a recording of a multitouch panel (a press, a drag upwards
// and a release, as `struct input_event` records with their times) stands in for the device named
// by device.ini's touch_device, and the drag reaches the list as a scroll.
#include <gtest/gtest.h>
#include <linux/input.h>

#include <string>
#include <vector>

#include "MivoProcess.h"

namespace mivo {
namespace {

using test::DumpLines;
using test::DumpValue;
using test::MivoDevice;

// A panel of 0..4095 on both axes over the 480 × 800 screen.
constexpr int kPanelMax = 4095;
int RawX(int x) { return x * kPanelMax / 479; }
int RawY(int y) { return y * kPanelMax / 799; }

class Recording {
 public:
  void Add(int ms, uint16_t type, uint16_t code, int32_t value) {
    input_event event{};
    event.input_event_sec = 1000 + ms / 1000;
    event.input_event_usec = (ms % 1000) * 1000;
    event.type = type;
    event.code = code;
    event.value = value;
    bytes_.append(reinterpret_cast<const char*>(&event), sizeof event);
  }
  // One frame of the finger in slot 0 at (x, y) as a multitouch panel reports it, with the
  // single-touch axes the kernel derives.
  void Finger(int ms, int x, int y) {
    Add(ms, EV_ABS, ABS_MT_POSITION_X, RawX(x));
    Add(ms, EV_ABS, ABS_MT_POSITION_Y, RawY(y));
    Add(ms, EV_ABS, ABS_X, RawX(x));
    Add(ms, EV_ABS, ABS_Y, RawY(y));
  }
  void Sync(int ms) { Add(ms, EV_SYN, SYN_REPORT, 0); }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

TEST(KernelTouchTest, ARecordedDragOnAMultitouchPanelScrollsTheList) {
  MivoDevice device;
  for (int i = 0; i < 200; ++i)
    test::WriteFile(device.Device() / "fs" / "My Documents" / "My Music" / "Many" / (std::to_string(1000 + i) + ".wav"),
                    test::QuietWav(200));
  // Nothing for the first second (the lists are shown by then); then the finger goes down at y 600,
  // moves up by 30 pixels every 10 ms to y 300, and lifts.
  Recording recording;
  recording.Sync(0);
  recording.Add(1000, EV_ABS, ABS_MT_SLOT, 0);
  recording.Add(1000, EV_ABS, ABS_MT_TRACKING_ID, 41);
  recording.Finger(1000, 200, 600);
  recording.Add(1000, EV_KEY, BTN_TOUCH, 1);
  recording.Sync(1000);
  for (int step = 1; step <= 10; ++step) {
    recording.Add(1000 + step * 10, EV_ABS, ABS_MT_POSITION_Y, RawY(600 - step * 30));
    recording.Add(1000 + step * 10, EV_ABS, ABS_Y, RawY(600 - step * 30));
    recording.Sync(1000 + step * 10);
  }
  recording.Add(1110, EV_ABS, ABS_MT_TRACKING_ID, -1);
  recording.Add(1110, EV_KEY, BTN_TOUCH, 0);
  recording.Sync(1110);
  const std::filesystem::path events = device.dir / "panel.events";
  test::WriteFile(events, recording.bytes());
  test::WriteFile(device.Device() / "device.ini",
                  "touch_device = " + events.string() + "\ntouch_range = 0 4095 0 4095\n");

  const test::ProcessResult run = device.RunScript("wait 1005\ndump\nwait 100\ndump\nwait 3000\ndump\nquit\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto dumps = DumpLines(run.out);
  ASSERT_EQ(dumps.size(), 3u) << run.out;
  EXPECT_EQ(DumpValue(dumps[0], "offset"), "0") << "pressed, not moved yet: " << dumps[0];
  const int dragged = std::stoi(DumpValue(dumps[1], "offset"));
  EXPECT_LE(dragged, -240) << "the list follows the finger: " << dumps[1];
  EXPECT_GE(dragged, -300) << dumps[1];
  EXPECT_LT(std::stoi(DumpValue(dumps[2], "offset")), dragged - 100) << "and glides on: " << dumps[2];
  EXPECT_EQ(DumpValue(dumps[2], "screen"), "1") << "a drag plays nothing";
}

}  // namespace
}  // namespace mivo
