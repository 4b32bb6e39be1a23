/*
 * Checks the registry entries that registration writes and removes, on a simulated device whose
 * registry hives are also stored as files, and checks that a second start brings the running
 * window forward. Each registration test registers, reads the values back, unregisters, and then
 * unregisters once more to show that a second removal still returns 0. The single-instance test
 * uses two window systems that share one endpoint folder and one manual clock, so the second can
 * reach the first.
 */
#include "app/Registration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "AppTestSupport.h"
#include "app/SingleInstance.h"
#include "playback/PluginHost.h"

namespace mivo {
namespace {

using platform::RegistryRoot;

// Returns the unnamed value of a key under the classes root, or the marker "<absent>" when the key
// cannot be opened or the read returns a nonzero status, so a missing key can be compared as text.
std::u16string DefaultValue(platform::Registry& registry, std::u16string_view path) {
  std::u16string text;
  platform::RegistryKey key = registry.OpenKey(RegistryRoot::ClassesRoot, path);
  if (!key || key.ReadString(u"", text) != 0) return u"<absent>";
  return text;
}

TEST(Registration, WritesTheUsualComLayoutAndRemovesItAgain) {
  test::SimulatedDevice device;
  platform::Registry& registry = device->Reg();
  ASSERT_EQ(RegisterServer(registry, u"\\Program Files\\Mivo\\mivo.exe"), 0);
  const std::u16string classKey = u"CLSID\\{B6A993E4-BFAA-452C-998F-BB4F6D6E0725}";
  EXPECT_EQ(DefaultValue(registry, u"dummy.WMPCore\\CLSID"), u"{B6A993E4-BFAA-452C-998F-BB4F6D6E0725}");
  EXPECT_EQ(DefaultValue(registry, classKey + u"\\ProgID"), u"dummy.WMPCore");
  EXPECT_EQ(DefaultValue(registry, classKey + u"\\LocalServer32"), u"\\Program Files\\Mivo\\mivo.exe");
  // The hive file is read right after registration, so the entries must already be on storage and
  // not only in memory.
  EXPECT_NE(test::ReadFile(device.HivePath("HKEY_CLASSES_ROOT.reg")).find("dummy.WMPCore"), std::string::npos);

  // An unrelated class key made before unregistering; it must survive, showing that removal
  // deletes only its own class entry and not the whole CLSID tree.
  auto other = registry.CreateKey(RegistryRoot::ClassesRoot, u"CLSID\\{00000000-0000-0000-0000-000000000001}");
  ASSERT_TRUE(other);
  other.Close();
  ASSERT_EQ(UnregisterServer(registry), 0);
  EXPECT_EQ(DefaultValue(registry, classKey), u"<absent>");
  EXPECT_FALSE(registry.OpenKey(RegistryRoot::ClassesRoot, u"dummy.WMPCore"));
  EXPECT_TRUE(registry.OpenKey(RegistryRoot::ClassesRoot, u"CLSID\\{00000000-0000-0000-0000-000000000001}"));
  EXPECT_EQ(UnregisterServer(registry), 0);  // nothing left to remove is no failure
}

TEST(Registration, TheMprisPluginIsRegisteredAsABluetoothRemoteControlAndRemovedAgain) {
  test::SimulatedDevice device;
  platform::Registry& registry = device->Reg();
  ASSERT_EQ(RegisterMprisPlugin(registry, u"/usr/lib/mivo/mivo-mpris.so"), 0);
  // The plug-in entry is a subkey of the plug-ins key, named by the plug-in id.
  const std::u16string entry = std::u16string(kPluginsKey) + u"\\" + std::u16string(kMprisPluginId);
  platform::RegistryKey key = registry.OpenKey(RegistryRoot::LocalMachine, entry);
  ASSERT_TRUE(key);
  std::u16string name;
  std::u16string library;
  key.ReadString(u"FriendlyName", name);
  key.ReadString(kPluginLibraryValue, library);
  EXPECT_TRUE(IsRemoteControlPlugin(name));  // so that start-up loads it
  EXPECT_EQ(library, u"/usr/lib/mivo/mivo-mpris.so");
  EXPECT_NE(test::ReadFile(device.HivePath("HKEY_LOCAL_MACHINE.reg")).find("mivo-mpris.so"), std::string::npos);
  key.Close();

  ASSERT_EQ(UnregisterMprisPlugin(registry), 0);
  EXPECT_FALSE(registry.OpenKey(RegistryRoot::LocalMachine, entry));
  EXPECT_TRUE(registry.OpenKey(RegistryRoot::LocalMachine, kPluginsKey));  // other plug-ins stay
  EXPECT_EQ(UnregisterMprisPlugin(registry), 0);
}

TEST(SingleInstance, ASecondStartBringsTheRunningWindowToTheFront) {
  test::TempDir dir;
  platform::ManualClock clock;
  platform::WindowSystemOptions options;
  options.endpointFolder = dir / "endpoints";
  platform::WindowSystem running(clock, options);
  platform::WindowSystem second(clock, options);
  // Before the running instance has a window there is nothing to bring forward, so the call
  // reports false.
  EXPECT_FALSE(BringRunningInstanceForward(second));

  std::vector<uint32_t> seen;
  platform::WindowHandle main = running.CreateWindow(u"Mivo", u"Mivo", 0, [&](auto, uint32_t id, auto, auto) {
    seen.push_back(id);
    return intptr_t{0};
  });
  running.SetFocus(0);  // the user switched to another program
  // Delivers the messages queued by creation and the focus change; the clear that follows drops
  // them, so only messages caused by the second start are checked.
  running.RunPending();
  seen.clear();
  EXPECT_TRUE(BringRunningInstanceForward(second));
  // The request from the second instance arrives asynchronously, so this polls up to 200 times at
  // 10 ms, about two seconds, delivering what has arrived on each round.
  for (int i = 0; i < 200 && running.GetForegroundWindow() != main; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    running.RunPending();
  }
  // One more delivery after the window came to the front, so that a focus message queued with it
  // is recorded too.
  running.RunPending();
  EXPECT_EQ(running.GetForegroundWindow(), main);
  EXPECT_NE(std::find(seen.begin(), seen.end(), platform::WM_SETFOCUS), seen.end());
}

}  // namespace
}  // namespace mivo
