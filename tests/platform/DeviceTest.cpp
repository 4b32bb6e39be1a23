#include "platform/Device.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/TempDir.h"

namespace mivo::platform {
namespace {

TEST(Device, SimulatedDeviceMakesItsFoldersAndReadsItsProperties) {
  test::TempDir dir;
  test::WriteFile(dir / "dev" / "device.ini",
                  "[device]\nscreen_width = 240\nscreen_height=320\ndpi=96\nos_minor=1\noem_info=HTC Touch HD\n"
                  "accelerometer=1\nbogus line\nsignal = 3\n");
  DeviceOptions options;
  options.deviceFolder = dir / "dev";
  options.endpointFolder = dir / "run";
  options.screenHeight = 400;  // the command line wins over device.ini
  std::string error;
  auto device = Device::Create(options, error);
  ASSERT_TRUE(device) << error;
  EXPECT_TRUE(device->IsSimulated());
  EXPECT_NE(device->ManualTime(), nullptr);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "dev" / "registry"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "dev" / "fs" / "Program Files" / "Mivo"));
  EXPECT_EQ(device->ProgramFolder(), u"\\Program Files\\Mivo");
  EXPECT_TRUE(device->Files().IsDirectory(u"\\program files\\mivo"));
  const DeviceProperties& p = device->Properties();
  EXPECT_EQ(p.screenWidth, 240);
  EXPECT_EQ(p.screenHeight, 400);
  EXPECT_EQ(p.dotsPerInch, 96);
  EXPECT_EQ(p.osMinor, 1);
  EXPECT_EQ(p.oemInfo, u"HTC Touch HD");
  EXPECT_TRUE(p.hasAccelerometer);
  EXPECT_EQ(p.IntValue("signal", 0), 3);
}

TEST(Device, RegistryOfSimulatedDeviceLivesInItsFolder) {
  test::TempDir dir;
  DeviceOptions options;
  options.deviceFolder = dir / "dev";
  options.endpointFolder = dir / "run";
  std::string error;
  {
    auto device = Device::Create(options, error);
    ASSERT_TRUE(device) << error;
    auto key = device->Reg().CreateKey(RegistryRoot::CurrentUser, u"Software\\Korvel\\Mivo");
    ASSERT_EQ(key.SetDword(u"MusicVolume", 80), 0);
    ASSERT_EQ(key.Flush(), 0);
  }
  EXPECT_NE(test::ReadFile(dir / "dev" / "registry" / "HKEY_CURRENT_USER.reg").find("MusicVolume"), std::string::npos);
}

TEST(Device, HostDeviceUsesTheUsersFolders) {
  test::TempDir dir;
  std::string config = (dir / "config").string(), data = (dir / "data").string();
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  ::setenv("XDG_DATA_HOME", data.c_str(), 1);
  DeviceOptions options;
  options.endpointFolder = dir / "run";
  std::string error;
  auto device = Device::Create(options, error);
  ASSERT_TRUE(device) << error;
  EXPECT_FALSE(device->IsSimulated());
  EXPECT_EQ(device->ManualTime(), nullptr);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "config" / "mivo" / "registry"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "data" / "mivo"));
  EXPECT_EQ(device->Files().HostPath(device->ProgramFolder()), dir / "data" / "mivo");
}

TEST(Device, UnwritableDeviceFolderIsAnError) {
  test::TempDir dir;
  test::WriteFile(dir / "file", "x");
  DeviceOptions options;
  options.deviceFolder = dir / "file" / "dev";
  std::string error;
  EXPECT_FALSE(Device::Create(options, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace mivo::platform
