/*
 * Moves the settings between the registry key and the Settings struct through two tables of number
 * settings, each pairing a value name with the field it mirrors. Start-up reads in kReadOrder and
 * writes back each marked value it cannot read. A first run writes kFirstRunOrder instead. Writes
 * made while running go through WriteOneSetting, which creates the key, writes one value and
 * flushes.
 */
#include "common/Settings.h"

#include <array>

#include "common/Product.h"

namespace mivo {

namespace {

using platform::RegistryKey;
using platform::RegistryRoot;

// A number setting: one byte (REG_BINARY of exactly one byte) or a REG_DWORD.
struct NumberSetting {
  std::u16string_view name;
  // Exactly one of byteField and dwordField is set, by Byte or Dword below; ReadNumber and
  // WriteNumber test byteField first and otherwise use dwordField.
  uint8_t Settings::*byteField = nullptr;
  uint32_t Settings::*dwordField = nullptr;
  bool writtenBack = true;  // written with its default when it cannot be read at start-up
};

constexpr NumberSetting Byte(std::u16string_view name, uint8_t Settings::*field, bool back = true) {
  return {name, field, nullptr, back};
}
constexpr NumberSetting Dword(std::u16string_view name, uint32_t Settings::*field, bool back = true) {
  return {name, nullptr, field, back};
}

// The numbers after DebugOn, LastFolder and LastMusic, in reading order.
constexpr NumberSetting kReadOrder[] = {
    Dword(u"MusicVolume", &Settings::MusicVolume),
    Byte(u"OffLCD", &Settings::OffLCD),
    Byte(u"ACOffLCD", &Settings::ACOffLCD),
    Byte(u"RepeatAlbum", &Settings::RepeatAlbum),
    Byte(u"PlayShuffle", &Settings::PlayShuffle),
    Byte(u"AlwaysLoadEmbedAlbumPic", &Settings::AlwaysLoadEmbedAlbumPic),
    Byte(u"SaveLastMusic", &Settings::SaveLastMusic),
    Byte(u"LastPaused", &Settings::LastPaused),
    Dword(u"LastDuration", &Settings::LastDuration),
    Byte(u"SafeMode", &Settings::SafeMode),
    Byte(u"ResumeAfterCall", &Settings::ResumeAfterCall),
    Byte(u"FullScreenAlbum", &Settings::FullScreenAlbum),
    Byte(u"FastAlbumPic", &Settings::FastAlbumPic),
    Byte(u"NoSoftKey", &Settings::NoSoftKey),
    Byte(u"AlbumLayout", &Settings::AlbumLayout),
    Byte(u"ShakeAction", &Settings::ShakeAction),
    Dword(u"ShakeThreshold", &Settings::ShakeThreshold),
    Byte(u"DisplayMode", &Settings::DisplayMode),
    Byte(u"PowerTweak", &Settings::PowerTweak),
    Byte(u"PauseOnDisconnect", &Settings::PauseOnDisconnect),
    Dword(u"LastPlayIdentity", &Settings::LastPlayIdentity),
    Byte(u"LastShowSlide", &Settings::LastShowSlide),
    Byte(u"AlwaysResumeOnStart", &Settings::AlwaysResumeOnStart),
    Byte(u"IgnoreScreenRotation", &Settings::IgnoreScreenRotation, false),
    Byte(u"SaveLastSystemVolume", &Settings::SaveLastSystemVolume, false),
    Byte(u"HPconnectRunWMP", &Settings::HPconnectRunWMP, false),
    Dword(u"HTCRemoteOffset", &Settings::HTCRemoteOffset, false),
    Byte(u"NoAlbumFlow", &Settings::NoAlbumFlow, false),
};

// The numbers that WriteDefaultSettings writes after LastFolder and LastMusic, in its order.
constexpr NumberSetting kFirstRunOrder[] = {
    Dword(u"MusicVolume", &Settings::MusicVolume),
    Byte(u"OffLCD", &Settings::OffLCD),
    Byte(u"ACOffLCD", &Settings::ACOffLCD),
    Byte(u"RepeatAlbum", &Settings::RepeatAlbum),
    Byte(u"PlayShuffle", &Settings::PlayShuffle),
    Byte(u"AlwaysLoadEmbedAlbumPic", &Settings::AlwaysLoadEmbedAlbumPic),
    Byte(u"SaveLastMusic", &Settings::SaveLastMusic),
    Byte(u"LastPaused", &Settings::LastPaused),
    Dword(u"LastDuration", &Settings::LastDuration),
    Byte(u"SafeMode", &Settings::SafeMode),
    Byte(u"ResumeAfterCall", &Settings::ResumeAfterCall),
    Byte(u"FullScreenAlbum", &Settings::FullScreenAlbum),
    Byte(u"FastAlbumPic", &Settings::FastAlbumPic),
    Byte(u"NoSoftKey", &Settings::NoSoftKey),
    Byte(u"AlbumLayout", &Settings::AlbumLayout),
    Byte(u"ShakeAction", &Settings::ShakeAction),
    Dword(u"ShakeThreshold", &Settings::ShakeThreshold),
    Byte(u"LastShowSlide", &Settings::LastShowSlide),
    Byte(u"DisplayMode", &Settings::DisplayMode),
    Byte(u"PowerTweak", &Settings::PowerTweak),
    Byte(u"PauseOnDisconnect", &Settings::PauseOnDisconnect),
    Byte(u"AlwaysResumeOnStart", &Settings::AlwaysResumeOnStart),
};


// A value of exactly `size` bytes, whatever its type, as a fixed-size read of it would take it.
bool ReadExact(const RegistryKey& key, std::u16string_view name, void* buffer, uint32_t size) {
  // got goes in as the buffer's size and comes back as the value's size; no type is asked for, so
  // a four-byte REG_BINARY reads like a REG_DWORD, and a value of any other size fails.
  uint32_t got = size;
  return key.QueryValue(name, nullptr, buffer, &got) == platform::ERROR_SUCCESS && got == size;
}

bool ReadNumber(const RegistryKey& key, const NumberSetting& setting, Settings& settings) {
  if (setting.byteField) return ReadExact(key, setting.name, &(settings.*setting.byteField), 1);
  // The bytes are joined little-endian, as a REG_DWORD is stored: 18 C0 00 00 gives 0xC018.
  // Reading into a local array leaves the field untouched when the read fails.
  std::array<uint8_t, 4> bytes{};
  if (!ReadExact(key, setting.name, bytes.data(), 4)) return false;
  settings.*setting.dwordField = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                                 (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
  return true;
}

long WriteNumber(RegistryKey& key, const NumberSetting& setting, const Settings& settings) {
  if (setting.byteField) {
    uint8_t value = settings.*setting.byteField;
    // A byte is stored as one byte, the size ReadExact expects back for it.
    return key.SetBinary(setting.name, std::span<const uint8_t>(&value, 1));
  }
  return key.SetDword(setting.name, settings.*setting.dwordField);
}

}  // namespace

void ShowFirstRunNotices(platform::Shell& shell) {
  shell.MessageBox(kProductBanner, kFreewareNotice);
  shell.MessageBox(kDisclaimerCaption, kDisclaimer);
}

bool ReadStoredSettings(platform::Registry& registry, const RegistryKey& key, Settings& settings,
                        std::u16string& lastFolder) {
  // DebugOn is not in the table and is never written back; this read's result is ignored.
  ReadExact(key, u"DebugOn", &settings.DebugOn, 1);
  // Cleared before the read and again after a failed one, so nothing a failed ReadString leaves
  // reaches the caller.
  lastFolder.clear();
  const bool folderRead = key.ReadString(u"LastFolder", lastFolder, kLastFolderCapacity) == platform::ERROR_SUCCESS;
  if (!folderRead) lastFolder.clear();
  if (key.ReadString(u"LastMusic", settings.LastMusic, kLastMusicCapacity) != platform::ERROR_SUCCESS)
    settings.LastMusic.clear();
  // kReadOrder also holds LastPlayIdentity and the five entries marked false, which kFirstRunOrder
  // lacks, and places LastShowSlide later.
  for (const NumberSetting& setting : kReadOrder) {
    if (ReadNumber(key, setting, settings) || !setting.writtenBack) continue;
    // The key is created anew for each value to be written back; a flush follows only a successful
    // write, and a failed one is ignored.
    RegistryKey writer = registry.CreateKey(RegistryRoot::CurrentUser, kSettingsKey);
    if (WriteNumber(writer, setting, settings) == platform::ERROR_SUCCESS) writer.Flush();
  }
  // For example, a stored 150 becomes 100.
  if (settings.MusicVolume > 100) settings.MusicVolume = 100;
  // With AlwaysResumeOnStart on, the last song never counts as paused.
  if (settings.AlwaysResumeOnStart) settings.LastPaused = 0;
  // A LastFolder that reads but is empty gives false, just like one that cannot be read.
  return !lastFolder.empty();
}

std::u16string ReadTimeFormat(platform::Registry& registry) {
  std::u16string format;
  RegistryKey key = registry.OpenKey(RegistryRoot::CurrentUser, kLockScreenKey);
  if (!key || key.ReadString(u"TimeFormat", format, kTimeFormatCapacity) != platform::ERROR_SUCCESS) format.clear();
  return format;
}

namespace {

template <class Write>
long WriteOneSetting(platform::Registry& registry, Write write) {
  RegistryKey key = registry.CreateKey(RegistryRoot::CurrentUser, kSettingsKey);
  if (!key) return key.Error();
  // A non-zero write result is returned without a flush; otherwise the flush's result is returned,
  // so 0 means both succeeded.
  if (long error = write(key)) return error;
  return key.Flush();
}

}  // namespace

// No result is checked. LastFolder comes from musicFolder, not from Settings. The two strings and
// 22 numbers make the 24 values.
void WriteDefaultSettings(const Settings& settings, std::u16string_view musicFolder, RegistryKey& key) {
  key.SetString(u"LastFolder", musicFolder);
  key.SetString(u"LastMusic", settings.LastMusic);
  for (const NumberSetting& setting : kFirstRunOrder) WriteNumber(key, setting, settings);
  key.Flush();
}

long WriteSettingDword(platform::Registry& registry, std::u16string_view name, uint32_t value) {
  return WriteOneSetting(registry, [&](RegistryKey& key) { return key.SetDword(name, value); });
}

long WriteSettingByte(platform::Registry& registry, std::u16string_view name, uint8_t value) {
  // value lives for the whole call, so the one-byte span stays valid while SetBinary runs.
  return WriteOneSetting(registry,
                         [&](RegistryKey& key) { return key.SetBinary(name, std::span<const uint8_t>(&value, 1)); });
}

long WriteSettingString(platform::Registry& registry, std::u16string_view name, std::u16string_view text) {
  return WriteOneSetting(registry, [&](RegistryKey& key) { return key.SetString(name, text); });
}

}  // namespace mivo
