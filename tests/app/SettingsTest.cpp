/*
 * Tests how settings are loaded from and written to the per-user settings key of a simulated
 * device. LoadSettings on an empty key is a first run: it shows two message boxes and writes the
 * editable values with fixed types and widths, while the read-only values are read when present
 * but not created. Later loads read the stored values, write back defaults for missing or wrongly
 * sized ones, and derive some flags from others. Each test loads once into the fixture's state,
 * then builds another AppState on the same device to see what a restart reads.
 */
#include "common/Settings.h"

#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/SettingsLoading.h"
#include "library/DefaultLibraryRoot.h"
#include "platform/RegistryTypes.h"

namespace mivo {
namespace {

using platform::REG_BINARY;
using platform::REG_DWORD;
using platform::REG_SZ;

// Name, registry type and expected byte size of one value. A size of 0 skips the width check, as
// for LastFolder, whose length depends on the folder; LastMusic's 2 bytes are an empty UTF-16
// string's terminator.
struct StoredType {
  const char16_t* name;
  uint32_t type;
  uint32_t size;
};

// What the first run leaves in the key: exactly these, in these types and widths.
const StoredType kFirstRunValues[] = {
    {u"LastFolder", REG_SZ, 0},        {u"LastMusic", REG_SZ, 2},          {u"MusicVolume", REG_DWORD, 4},
    {u"OffLCD", REG_BINARY, 1},        {u"ACOffLCD", REG_BINARY, 1},       {u"RepeatAlbum", REG_BINARY, 1},
    {u"PlayShuffle", REG_BINARY, 1},   {u"AlwaysLoadEmbedAlbumPic", REG_BINARY, 1},
    {u"SaveLastMusic", REG_BINARY, 1}, {u"LastPaused", REG_BINARY, 1},     {u"LastDuration", REG_DWORD, 4},
    {u"SafeMode", REG_BINARY, 1},      {u"ResumeAfterCall", REG_BINARY, 1}, {u"FullScreenAlbum", REG_BINARY, 1},
    {u"FastAlbumPic", REG_BINARY, 1},  {u"NoSoftKey", REG_BINARY, 1},      {u"AlbumLayout", REG_BINARY, 1},
    {u"ShakeAction", REG_BINARY, 1},   {u"ShakeThreshold", REG_DWORD, 4},  {u"LastShowSlide", REG_BINARY, 1},
    {u"DisplayMode", REG_BINARY, 1},   {u"PowerTweak", REG_BINARY, 1},     {u"PauseOnDisconnect", REG_BINARY, 1},
    {u"AlwaysResumeOnStart", REG_BINARY, 1},
};
// Values the loader reads but does not create on a first run; the tests check that they are absent
// afterwards.
const char16_t* const kReadOnlyValues[] = {u"DebugOn",         u"IgnoreScreenRotation", u"SaveLastSystemVolume",
                                           u"HPconnectRunWMP", u"HTCRemoteOffset",      u"NoAlbumFlow",
                                           u"LastPlayIdentity"};

class SettingsTest : public testing::Test {
 protected:
  void Load() { LoadSettings(app, host); }
  void SetByte(std::u16string_view name, uint8_t value) {
    auto key = device.SettingsKey();
    // Writes a one-byte binary value, the width the loader expects for flags.
    ASSERT_EQ(key.SetBinary(name, std::span<const uint8_t>(&value, 1)), 0);
  }
  // Reads a value into four bytes and fills type when it is given; a missing value fails the
  // expectation and returns 0.
  uint32_t Stored(std::u16string_view name, uint32_t* type = nullptr) {
    auto key = device.SettingsKey();
    uint32_t value = 0, size = 4;
    EXPECT_EQ(key.QueryValue(name, type, &value, &size), 0) << platform::text::ToUtf8(name);
    return value;
  }
  bool Exists(std::u16string_view name) {
    uint32_t size = 0;
    // A null data pointer with size 0 only asks whether the value exists.
    return device.SettingsKey().QueryValue(name, nullptr, nullptr, &size) == 0;
  }

  test::SimulatedDevice device;
  AppState app{*device};
  test::RecordingSubsystems host{app};
};

TEST_F(SettingsTest, FirstRunShowsTwoNoticesAndWritesExactlyTheEditableValues) {
  Load();
  ASSERT_EQ(device.Shell().boxes.size(), 2u);
  EXPECT_EQ(device.Shell().boxes[0].caption, u"Mivo 0.1.0");
  auto key = device.SettingsKey();
  for (const StoredType& expected : kFirstRunValues) {
    uint32_t type = 0, size = 0;
    ASSERT_EQ(key.QueryValue(expected.name, &type, nullptr, &size), 0) << platform::text::ToUtf8(expected.name);
    EXPECT_EQ(type, expected.type) << platform::text::ToUtf8(expected.name);
    // Only the fixed widths are checked.
    if (expected.size) {
      EXPECT_EQ(size, expected.size) << platform::text::ToUtf8(expected.name);
    }
  }
  for (const char16_t* name : kReadOnlyValues) EXPECT_FALSE(Exists(name)) << platform::text::ToUtf8(name);
  std::u16string folder;
  EXPECT_EQ(key.ReadString(u"LastFolder", folder), 0);
  // On a first run LastFolder holds the device's default library root, and the same folder becomes
  // the music folder.
  EXPECT_EQ(folder, DefaultLibraryRoot(*device));
  EXPECT_EQ(app.process.musicFolder, folder);
  // Written to storage at once, not only when the registry goes away.
  std::string hive = test::ReadFile(device.HivePath("HKEY_CURRENT_USER.reg"));
  // dword:00000064 is 100, the default shake threshold; hex:00 is one zero byte.
  EXPECT_NE(hive.find("\"AlwaysResumeOnStart\"=hex:00"), std::string::npos);
  EXPECT_NE(hive.find("\"ShakeThreshold\"=dword:00000064"), std::string::npos);
}

TEST_F(SettingsTest, SecondRunReadsTheValuesAndAddsTheMissingOnes) {
  Load();
  SetByte(u"OffLCD", 40);
  SetByte(u"PlayShuffle", 2);
  // DebugOn is not created by the loader, yet it is read once the user has set it.
  SetByte(u"DebugOn", 1);
  ASSERT_EQ(device.SettingsKey().SetDword(u"ShakeThreshold", 70), 0);
  ASSERT_EQ(device.SettingsKey().SetString(u"LastMusic", u"\\Storage Card\\a.mp3"), 0);
  device.Shell().boxes.clear();

  AppState second(*device);
  LoadSettings(second, host);
  // A key that already holds values is no first run, so no notices are shown.
  EXPECT_TRUE(device.Shell().boxes.empty());
  EXPECT_EQ(second.settings.OffLCD, 40);
  EXPECT_EQ(second.settings.PlayShuffle, 2);
  EXPECT_EQ(second.settings.DebugOn, 1);
  EXPECT_EQ(second.settings.ShakeThreshold, 70u);
  EXPECT_EQ(second.settings.LastMusic, u"\\Storage Card\\a.mp3");
  // Absent after the first run, LastPlayIdentity is written as 1 by this second load.
  EXPECT_EQ(Stored(u"LastPlayIdentity"), 1u);
  for (const char16_t* name : {u"IgnoreScreenRotation", u"SaveLastSystemVolume", u"HPconnectRunWMP",
                               u"HTCRemoteOffset", u"NoAlbumFlow"})
    EXPECT_FALSE(Exists(name)) << platform::text::ToUtf8(name);
  // IgnoreScreenRotation and HTCRemoteOffset take the in-memory defaults 1 and 0xC018 without
  // being stored.
  EXPECT_EQ(second.settings.IgnoreScreenRotation, 1);
  EXPECT_EQ(second.settings.HTCRemoteOffset, 0xC018u);
}

TEST_F(SettingsTest, VolumeAboveHundredIsClampedInMemoryOnly) {
  Load();
  ASSERT_EQ(device.SettingsKey().SetDword(u"MusicVolume", 150), 0);
  AppState second(*device);
  LoadSettings(second, host);
  // 150 is cut to 100 for use, while the stored 150 is left untouched.
  EXPECT_EQ(second.settings.MusicVolume, 100u);
  EXPECT_EQ(Stored(u"MusicVolume"), 150u);
}

TEST_F(SettingsTest, AValueOfTheWrongWidthGetsItsDefaultWrittenBack) {
  Load();
  ASSERT_EQ(device.SettingsKey().SetDword(u"OffLCD", 40), 0);  // four bytes where one belongs
  ASSERT_EQ(device.SettingsKey().DeleteValue(u"AlbumLayout"), 0);
  AppState second(*device);
  LoadSettings(second, host);
  // The four-byte OffLCD is rejected: the default 25 is used and written back as a one-byte binary
  // value, and the deleted AlbumLayout is restored with its default 2.
  EXPECT_EQ(second.settings.OffLCD, 25);
  uint32_t type = 0;
  EXPECT_EQ(Stored(u"OffLCD", &type), 25u);
  EXPECT_EQ(type, REG_BINARY);
  EXPECT_EQ(Stored(u"AlbumLayout", &type), 2u);
}

struct FolderCase {
  const char* name;
  std::u16string stored;
  bool expectStored;
};

// Runs each FolderCase on the settings fixture, one test per case.
class LastFolderTest : public SettingsTest, public testing::WithParamInterface<FolderCase> {};

TEST_P(LastFolderTest, KeepsAReadableFolderAndFallsBackOtherwise) {
  Load();
  ASSERT_EQ(device.SettingsKey().SetString(u"LastFolder", GetParam().stored), 0);
  AppState second(*device);
  LoadSettings(second, host);
  // A folder that is kept becomes the music folder; an empty or too long one falls back to the
  // default library root.
  EXPECT_EQ(second.process.musicFolder, GetParam().expectStored ? GetParam().stored : DefaultLibraryRoot(*device));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LastFolderTest,
    testing::Values(FolderCase{"Plain", u"\\Storage Card\\Music", true}, FolderCase{"Empty", u"", false},
                    // 200 characters are 402 bytes: more than the 260 the handheld read, yet a valid path.
                    FolderCase{"LongPath", u"\\" + std::u16string(199, u'm'), true},
                    FolderCase{"LongerThanAPath", u"\\" + std::u16string(300, u'm'), false}),
    [](const testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, FlagsThatDependOnOtherValues) {
  Load();
  SetByte(u"LastPaused", 1);
  SetByte(u"AlwaysResumeOnStart", 1);
  SetByte(u"LastShowSlide", 2);
  SetByte(u"SaveLastSystemVolume", 1);
  {
    AppState second(*device);
    // A Bluetooth icon of 4 in its slot before loading makes the loader turn SaveLastSystemVolume
    // off; without it, as for third, the stored 1 stays.
    second.status.StatusIcons[kBluetoothSlot] = 4;
    LoadSettings(second, host);
    // With AlwaysResumeOnStart set, a stored LastPaused of 1 loads as 0.
    EXPECT_EQ(second.settings.LastPaused, 0);
    // LastShowSlide 2 leaves the info overlay hidden, while 1 shows it.
    EXPECT_FALSE(second.screen.infoOverlayShown);
    EXPECT_EQ(second.settings.SaveLastSystemVolume, 0);
  }
  SetByte(u"LastShowSlide", 1);
  AppState third(*device);
  LoadSettings(third, host);
  EXPECT_TRUE(third.screen.infoOverlayShown);
  EXPECT_EQ(third.settings.SaveLastSystemVolume, 1);
}

TEST_F(SettingsTest, TimeFormatComesFromTheLockScreensKey) {
  Load();
  EXPECT_EQ(app.settings.TimeFormat, u"");
  // The time format comes from the lock screen's key under the current user, not from the settings
  // key, and stays empty while that key is absent.
  auto lumo = device->Reg().CreateKey(platform::RegistryRoot::CurrentUser, kLockScreenKey);
  ASSERT_EQ(lumo.SetString(u"TimeFormat", u"HH:mm"), 0);
  AppState second(*device);
  LoadSettings(second, host);
  EXPECT_EQ(second.settings.TimeFormat, u"HH:mm");
}

TEST_F(SettingsTest, DeletingTheKeyMakesTheNextStartAFirstRun) {
  Load();
  ASSERT_EQ(device->Reg().DeleteKey(platform::RegistryRoot::CurrentUser, kSettingsKey), 0);
  device.Shell().boxes.clear();
  AppState second(*device);
  LoadSettings(second, host);
  // With the settings key deleted, the next load is a first run again and shows both notices.
  EXPECT_EQ(device.Shell().boxes.size(), 2u);
}

TEST_F(SettingsTest, WritersStoreOneValueAndFlushIt) {
  // The writers need no earlier load; each returns 0 and the hive file already holds its value
  // afterwards, 64 as dword:00000040 and the folder with every backslash escaped.
  EXPECT_EQ(WriteSettingDword(device->Reg(), u"MusicVolume", 64), 0);
  EXPECT_EQ(WriteSettingByte(device->Reg(), u"RepeatAlbum", 1), 0);
  app.library.LibraryRoot = u"\\Storage Card\\Jazz";
  EXPECT_EQ(SaveLastFolder(app), 0);
  std::string hive = test::ReadFile(device.HivePath("HKEY_CURRENT_USER.reg"));
  EXPECT_NE(hive.find("\"MusicVolume\"=dword:00000040"), std::string::npos);
  EXPECT_NE(hive.find("\"RepeatAlbum\"=hex:01"), std::string::npos);
  EXPECT_NE(hive.find("\"LastFolder\"=\"\\\\Storage Card\\\\Jazz\""), std::string::npos);
}

}  // namespace
}  // namespace mivo
