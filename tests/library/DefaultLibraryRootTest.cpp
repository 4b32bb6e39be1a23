/*
 * Checks how DefaultLibraryRoot picks the library root from a device built over a temporary
 * folder. Storage profiles are registry keys under LocalMachine whose Folder value names a folder
 * at the device root. A profile counts only when its folder exists and holds at least one file, at
 * any depth. With no such profile the result is \My Documents\My Music. The single test adds
 * profiles and files step by step and checks which folder wins after each change.
 */
#include "library/DefaultLibraryRoot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Device.h"
#include "support/TempDir.h"

namespace mivo {
namespace {

class DefaultLibraryRootTest : public ::testing::Test {
 protected:
  // The device keeps its file system and endpoints under the test's own temporary folder, so every
  // path the test writes below device/fs is seen by the device as a path from its root. The error
  // text from Create is not checked; the test asserts only that a device came back.
  DefaultLibraryRootTest() {
    platform::DeviceOptions options;
    options.deviceFolder = temp / "device";
    options.endpointFolder = temp / "endpoints";
    std::string error;
    device = platform::Device::Create(options, error);
  }

  // Writes Folder without a leading backslash, as stored in the registry; the expected roots show
  // the result gains one, so "SD Card" becomes \SD Card.
  void SetProfile(const char16_t* profile, const char16_t* folder) {
    platform::RegistryKey key = device->Reg().CreateKey(
        platform::RegistryRoot::LocalMachine, std::u16string(u"System\\StorageManager\\Profiles\\") + profile);
    key.SetString(u"Folder", folder);
  }

  test::TempDir temp;
  std::unique_ptr<platform::Device> device;
};

TEST_F(DefaultLibraryRootTest, FirstStorageCardThatHoldsAnything) {
  ASSERT_NE(device, nullptr);
  // Without storage cards: the handheld's music folder.
  EXPECT_EQ(DefaultLibraryRoot(*device), u"\\My Documents\\My Music");

  SetProfile(u"moviNAND", u"Internal");
  test::WriteFile(temp / "device/fs/Internal/a.mp3", "");
  EXPECT_EQ(DefaultLibraryRoot(*device), u"\\Internal");

  // An empty card and a missing one do not count; the earlier profile wins over moviNAND.
  SetProfile(u"SDMemory", u"Storage Card");
  std::filesystem::create_directories(temp / "device/fs/Storage Card");
  SetProfile(u"SDMMC", u"SD Card");
  EXPECT_EQ(DefaultLibraryRoot(*device), u"\\Internal");
  test::WriteFile(temp / "device/fs/SD Card/x", "");
  EXPECT_EQ(DefaultLibraryRoot(*device), u"\\SD Card");
  // The file sits one folder down, in Music, and still makes the card count. From here Storage
  // Card wins over SD Card.
  test::WriteFile(temp / "device/fs/Storage Card/Music/y.mp3", "");
  EXPECT_EQ(DefaultLibraryRoot(*device), u"\\Storage Card");
}

}  // namespace
}  // namespace mivo
