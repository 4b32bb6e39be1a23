/*
 * Checks Device::Create against DeviceOptions. With a device folder it builds a simulated device
 * there, makes its registry and file-system folders, reads device.ini (options set directly
 * override the file), and refuses screens it cannot lay out, giving a reason and a DeviceFailure.
 * With no device folder it builds a host device whose folders follow XDG_CONFIG_HOME and
 * XDG_DATA_HOME. Further tests cover endpoint folders kept apart per device folder, start-up
 * removing temporaries of interrupted writes, and an error when the folder cannot be made. Each
 * test works in its own TempDir.
 */
#include "platform/Device.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "support/TempDir.h"

namespace mivo::platform {
namespace {

TEST(Device, SimulatedDeviceMakesItsFoldersAndReadsItsProperties) {
  test::TempDir dir;
  // The file mixes spaced and unspaced '=', holds a line with no '=' and a key DeviceProperties
  // has no field for. Creation must still succeed, and the unknown "signal" key must stay readable
  // through IntValue.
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
  // Only a simulated device hands out a manual clock; the host device at the end returns nullptr
  // here.
  EXPECT_NE(device->ManualTime(), nullptr);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "dev" / "registry"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "dev" / "fs" / "Program Files" / "Mivo"));
  EXPECT_EQ(device->ProgramFolder(), u"\\Program Files\\Mivo");
  // The lower-case path finds the folder created as "Program Files\Mivo", so lookups through
  // Files() ignore case.
  EXPECT_TRUE(device->Files().IsDirectory(u"\\program files\\mivo"));
  const DeviceProperties& p = device->Properties();
  EXPECT_EQ(p.screenWidth, 240);
  // The result is 400 from options.screenHeight, not the file's 320.
  EXPECT_EQ(p.screenHeight, 400);
  EXPECT_EQ(p.dotsPerInch, 96);
  EXPECT_EQ(p.osMinor, 1);
  EXPECT_EQ(p.oemInfo, u"HTC Touch HD");
  EXPECT_TRUE(p.hasAccelerometer);
  EXPECT_EQ(p.IntValue("signal", 0), 3);
}

TEST(Device, AScreenThatCannotBeLaidOutIsRefusedWithItsReason) {
  // Both ends of each range are accepted: 16 and 8192 pixels, 24 and 1200 dpi. Zero, negative, too
  // large and non-numeric values are refused, and the message quotes the value as written. With
  // width and height both 0, only screen_width is named.
  const struct {
    const char* ini;
    const char* reason;  // empty: accepted
  } cases[] = {
      {"screen_width = 16\nscreen_height = 8192\ndpi = 24\n", ""},
      {"dpi = 1200\n", ""},
      {"screen_width = 0\nscreen_height = 0\n", "device.ini: screen_width must be a number from 16 to 8192, not 0"},
      {"screen_height = -800\n", "device.ini: screen_height must be a number from 16 to 8192, not -800"},
      {"screen_width = 100000\n", "device.ini: screen_width must be a number from 16 to 8192, not 100000"},
      {"dpi = 0\n", "device.ini: dpi must be a number from 24 to 1200, not 0"},
      {"dpi = many\n", "device.ini: dpi must be a number from 24 to 1200, not many"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ini);
    test::TempDir dir;
    test::WriteFile(dir / "dev" / "device.ini", c.ini);
    DeviceOptions options;
    options.deviceFolder = dir / "dev";
    std::string error;
    // Starting from Folder proves that Create writes the failure: None when it succeeds and
    // Properties when device.ini is refused.
    DeviceFailure failure = DeviceFailure::Folder;
    auto device = Device::Create(options, error, &failure);
    // A device must be returned exactly when the case gives no reason.
    EXPECT_EQ(device != nullptr, *c.reason == '\0');
    EXPECT_EQ(error, c.reason);
    EXPECT_EQ(failure, *c.reason ? DeviceFailure::Properties : DeviceFailure::None);
  }
}

TEST(Device, EachSimulatedDeviceHasEndpointsOfItsOwn) {
  test::TempDir dir;
  auto make = [&](const char* name) {
    DeviceOptions options;
    options.deviceFolder = dir / name;
    std::string error;
    auto device = Device::Create(options, error);
    EXPECT_TRUE(device) << error;
    return device;
  };
  auto first = make("first");
  // This opens the same folder a second time, so it must see the first device's windows, while
  // "other" must not.
  auto again = make("first");
  auto other = make("other");
  ASSERT_NE(first->Windows().CreateWindow(u"Mivo", u"Mivo", 0, [](WindowHandle, uint32_t, uintptr_t, intptr_t) {
    return intptr_t{0};
  }), 0u);
  // A created window appears as a socket in the endpoint folder, named from its two names joined
  // by '#'.
  EXPECT_TRUE(std::filesystem::is_socket(DeviceEndpointFolder(dir / "first") / "Mivo#Mivo"));
  EXPECT_NE(again->Windows().FindWindow(u"Mivo", u"Mivo"), 0u) << "the same device";
  EXPECT_EQ(other->Windows().FindWindow(u"Mivo", u"Mivo"), 0u) << "another device";
}

TEST(Device, StartingRemovesTheTemporariesOfInterruptedWrites) {
  test::TempDir dir;
  // Forking and reaping a child yields a pid whose process has already exited. The temporaries
  // below carry that pid in their ".tmp-<pid>-0" suffix.
  pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  const std::string left = ".tmp-" + std::to_string(child) + "-0";
  // One torn temporary goes in the registry folder and one in the file system; Create must remove
  // both.
  test::WriteFile(dir / "dev" / "registry" / ("HKEY_CURRENT_USER.reg" + left), "torn");
  test::WriteFile(dir / "dev" / "fs" / "Program Files" / "Mivo" / ("mivo.plt" + left), "torn");
  DeviceOptions options;
  options.deviceFolder = dir / "dev";
  std::string error;
  ASSERT_TRUE(Device::Create(options, error)) << error;
  EXPECT_FALSE(std::filesystem::exists(dir / "dev" / "registry" / ("HKEY_CURRENT_USER.reg" + left)));
  EXPECT_FALSE(std::filesystem::exists(dir / "dev" / "fs" / "Program Files" / "Mivo" / ("mivo.plt" + left)));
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
  // Each root is stored in its own file, here HKEY_CURRENT_USER.reg, under the device's registry
  // folder.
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
  // The path lies below a regular file, so the folder cannot be created; Create must return null
  // with a non-empty error.
  options.deviceFolder = dir / "file" / "dev";
  std::string error;
  EXPECT_FALSE(Device::Create(options, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace mivo::platform
