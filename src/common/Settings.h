// The settings store: every setting and remembered value lives in one registry key, read once at
// start-up into AppState, with absent values written back with their defaults so that a user can
// find and edit them. Writes made while running open the key, write one value, flush and close.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Registry.h"
#include "platform/Shell.h"

namespace mivo {

inline constexpr std::u16string_view kSettingsKey = u"Software\\Korvel\\Mivo";
inline constexpr std::u16string_view kLockScreenKey = u"Software\\Korvel\\Lumo";

// Capacities in characters, terminator included. The stored values are read with these as
// character counts, so a long path is not forgotten for want of bytes.
inline constexpr size_t kLastFolderCapacity = 260;
inline constexpr size_t kLastMusicCapacity = 400;
inline constexpr size_t kTimeFormatCapacity = 260;

// The in-memory mirror of the settings key. Field names are the value names; the initial values
// are the built-in defaults. The music folder (`LastFolder`) is kept with the process group.
struct Settings {
  uint8_t DebugOn = 0;
  std::u16string LastMusic;
  uint32_t MusicVolume = 80;
  uint8_t OffLCD = 25;
  uint8_t ACOffLCD = 0;
  uint8_t RepeatAlbum = 0;
  uint8_t PlayShuffle = 0;
  uint8_t AlwaysLoadEmbedAlbumPic = 0;
  uint8_t SaveLastMusic = 1;
  uint8_t LastPaused = 0;
  uint32_t LastDuration = 0;
  uint8_t SafeMode = 0;
  uint8_t ResumeAfterCall = 1;
  uint8_t FullScreenAlbum = 1;
  uint8_t FastAlbumPic = 1;
  uint8_t NoSoftKey = 0;
  uint8_t AlbumLayout = 2;
  uint8_t ShakeAction = 0;
  uint32_t ShakeThreshold = 100;
  uint8_t DisplayMode = 1;
  uint8_t PowerTweak = 0;
  uint8_t PauseOnDisconnect = 1;
  uint32_t LastPlayIdentity = 1;
  uint8_t LastShowSlide = 0;
  uint8_t AlwaysResumeOnStart = 0;
  uint8_t IgnoreScreenRotation = 1;
  uint8_t SaveLastSystemVolume = 0;
  uint8_t HPconnectRunWMP = 0;
  uint32_t HTCRemoteOffset = 0xC018;
  uint8_t NoAlbumFlow = 1;
  // From the lock-screen program's key; empty when it is absent.
  std::u16string TimeFormat;
};

// The two notices of a first run: the freeware notice, then the disclaimer.
void ShowFirstRunNotices(platform::Shell& shell);
// Reads the values of an existing settings key in their order into `settings`; a value marked to be
// written back is written with its default when it cannot be read. `lastFolder` gets `LastFolder`
// (empty when it cannot be read or is empty); true when it was read.
bool ReadStoredSettings(platform::Registry& registry, const platform::RegistryKey& key, Settings& settings,
                        std::u16string& lastFolder);
// `TimeFormat` of the lock-screen program's key; empty when the key or the value is absent.
std::u16string ReadTimeFormat(platform::Registry& registry);
// The first-run writer: the 24 values a user may edit, from their current fields, then a flush.
void WriteDefaultSettings(const Settings& settings, std::u16string_view musicFolder, platform::RegistryKey& key);
// Each opens (or creates) the settings key, writes one value, flushes and closes. The result is the
// registry's error number; when the key cannot be opened nothing is written.
long WriteSettingDword(platform::Registry& registry, std::u16string_view name, uint32_t value);
long WriteSettingByte(platform::Registry& registry, std::u16string_view name, uint8_t value);
long WriteSettingString(platform::Registry& registry, std::u16string_view name, std::u16string_view text);

}  // namespace mivo
