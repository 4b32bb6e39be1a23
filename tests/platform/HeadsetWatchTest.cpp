// A wired headset: the sound server's ports and the kernel's jack switch events, as the watches
// read them.
#include <gtest/gtest.h>
#include <linux/input.h>

#include <cstdlib>

#include "platform/HeadsetBridge.h"
#include "platform/InputSwitchWatch.h"
#include "platform/PulseHeadsetWatch.h"
#include "platform/SystemState.h"
#include "support/TempDir.h"

namespace mivo::platform {
namespace {

TEST(SinkPorts, AHeadphoneOrHeadsetPortThatIsAvailableIsAPluggedHeadset) {
  // One list of sink ports and whether it should count as a plugged headset.
  struct Case {
    std::vector<SinkPort> ports;
    bool plugged;
  };
  const SinkPort speaker{"analog-output-speaker", 0, true};
  // Cases: a headphone port counts only while available, a port named Headset counts, and a
  // headphone name counts even with a zero type; line-out, hdmi and an empty list do not.
  for (const Case& c : {Case{{speaker, {"analog-output-headphones", 3, true}}, true},
                        Case{{speaker, {"analog-output-headphones", 3, false}}, false},
                        Case{{{"[Out] Headset", 6, true}}, true},
                        Case{{{"analog-output-headphones", 0, true}}, true},  // a server that does not tell types
                        Case{{{"analog-output-lineout", 0, true}, speaker}, false},
                        Case{{{"hdmi-output-0", 4, true}}, false},
                        Case{{}, false}}) {
    // The last port's name marks which case failed, and an empty list prints nothing.
    EXPECT_EQ(HeadsetPortAvailable(c.ports), c.plugged) << (c.ports.empty() ? "" : c.ports.back().name);
  }
}

// Apply returns true only when the combined Inserted state changes; key events and the microphone
// switch are ignored.
TEST(JackSwitches, FollowTheHeadphoneSwitchOfEveryDevice) {
  JackSwitches switches;
  switches.Set(3, false);
  EXPECT_FALSE(switches.Apply(3, EV_KEY, SW_HEADPHONE_INSERT, 1)) << "a key, not a switch";
  EXPECT_FALSE(switches.Apply(3, EV_SW, SW_MICROPHONE_INSERT, 1));
  EXPECT_TRUE(switches.Apply(3, EV_SW, SW_HEADPHONE_INSERT, 1));
  EXPECT_TRUE(switches.Inserted());
  // Device 4 is not registered with Set, yet its switch is followed; since device 3 is already in,
  // nothing changes.
  EXPECT_FALSE(switches.Apply(4, EV_SW, SW_HEADPHONE_INSERT, 1)) << "already plugged elsewhere";
  // Device 3 coming out changes nothing while device 4 still reports its jack in.
  EXPECT_FALSE(switches.Apply(3, EV_SW, SW_HEADPHONE_INSERT, 0));
  EXPECT_TRUE(switches.Apply(4, EV_SW, SW_HEADPHONE_INSERT, 0));
  EXPECT_FALSE(switches.Inserted());
}

// A plain file where an input device would be and a server socket path that does not exist leave
// both watches unopened and the bridge without a value.
TEST(HeadsetBridge, WithoutSoundServerOrSwitchTheValueIsNotKnown) {
  test::TempDir dir;
  test::WriteFile(dir.path() / "event0", "not a device");
  ::setenv("PULSE_SERVER", ("unix:" + (dir.path() / "no-server").string()).c_str(), 1);
  NoticeTarget notices;
  bool plugged = true;
  // Connect gives null when no server answers at PULSE_SERVER.
  EXPECT_EQ(PulseHeadsetWatch::Connect([](bool) {}, plugged), nullptr);
  EXPECT_EQ(InputSwitchWatch::Open(dir.path(), [](bool) {}, plugged), nullptr);
  HeadsetBridge bridge(notices, dir.path(), true);
  EXPECT_EQ(bridge.Number(kHardwareStateKey, kHeadsetValue), std::nullopt);
  EXPECT_EQ(bridge.Number(kHardwareStateKey, kBluetoothValue), std::nullopt);
}

}  // namespace
}  // namespace mivo::platform
