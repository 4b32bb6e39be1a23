// This machine's battery and mains from the kernel's power-supply folder, as a fake folder shows
// them, and the change signal of the folder's polling.
#include <gtest/gtest.h>

#include "platform/HostPowerSupply.h"
#include "support/TempDir.h"

namespace mivo::platform {
namespace {

// Fixture that builds a fake power-supply folder named ps inside a fresh temporary directory, one
// subfolder per supply.
class PowerSupplyFolder : public testing::Test {
 protected:
  void Supply(const std::string& name, std::map<std::string, std::string> files) {
    for (const auto& [file, text] : files) test::WriteFile(dir.path() / "ps" / name / file, text + "\n");
  }
  // Reads the ps folder. NoFolderAtAll calls it before anything is written, so there the folder
  // does not exist.
  PowerStatus Read() { return ReadPowerSupplyFolder(dir.path() / "ps"); }

  test::TempDir dir;
};

TEST_F(PowerSupplyFolder, ALaptopOnBatteryAndOnMains) {
  Supply("AC", {{"type", "Mains"}, {"online", "0"}});
  Supply("BAT0", {{"type", "Battery"}, {"capacity", "57"}, {"status", "Discharging"}});
  // The first field follows the battery's capacity file and the second follows the mains' online
  // file.
  EXPECT_EQ(Read(), (PowerStatus{57, 0}));
  Supply("AC", {{"online", "1"}});
  EXPECT_EQ(Read(), (PowerStatus{57, 1}));
}

TEST_F(PowerSupplyFolder, ChargingWithoutAMainsEntryIsExternalPower) {
  Supply("BAT1", {{"type", "Battery"}, {"capacity", "100"}, {"status", "Full"}});
  EXPECT_EQ(Read(), (PowerStatus{100, 1}));
}

TEST_F(PowerSupplyFolder, PeripheralAndAbsentBatteriesDoNotCount) {
  Supply("hid-mouse", {{"type", "Battery"}, {"scope", "Device"}, {"capacity", "5"}});
  Supply("BAT0", {{"type", "Battery"}, {"present", "0"}, {"capacity", "0"}});
  Supply("usb", {{"type", "USB"}, {"online", "1"}});
  EXPECT_EQ(Read(), (PowerStatus{kPowerValueUnknown, 1})) << "a machine without a battery runs on external power";
}

TEST_F(PowerSupplyFolder, NoFolderAtAll) { EXPECT_EQ(Read(), (PowerStatus{kPowerValueUnknown, 1})); }

TEST_F(PowerSupplyFolder, WithoutUPowerTheFolderIsReadAndAChangeIsSignalled) {
  Supply("BAT0", {{"type", "Battery"}, {"capacity", "80"}, {"status", "Discharging"}});
  // The bus address names a socket path that is never created, so the link has nowhere to connect
  // and the supply has to read the folder itself.
  DBusLink nowhere("unix:path=" + (dir.path() / "no-bus").string());
  HostPowerSupply supply(nowhere, dir.path() / "ps", 10);
  EXPECT_EQ(supply.Status(), (PowerStatus{80, 0}));
  Supply("BAT0", {{"capacity", "79"}});
  // Waits at most 10000 for the change signal after the capacity drops from 80 to 79; a timeout
  // fails the test.
  ASSERT_TRUE(supply.Changed().Wait(10000));
  EXPECT_EQ(supply.Status(), (PowerStatus{79, 0}));
}

}  // namespace
}  // namespace mivo::platform
