/*
 * Chooses the library's starting folder. The storage-card profiles are tried in the order listed;
 * each can give a folder name from the registry, which is used only if enumerating it finds an
 * entry. When no profile gives a folder, the system music folder is used instead. On a simulated
 * handheld that is a fixed handheld path; otherwise it is the host user's music folder, read from
 * the XDG user-dirs file and mapped to a device path.
 */
#include "library/DefaultLibraryRoot.h"

#include <cstdlib>
#include <fstream>

#include "platform/Format.h"
#include "platform/Text.h"

namespace mivo {

namespace {

constexpr std::u16string_view kStorageProfiles[] = {
    u"System\\StorageManager\\Profiles\\SDMemory",
    u"System\\StorageManager\\Profiles\\SDMMC",
    u"System\\StorageManager\\Profiles\\moviNAND",
};

// "\<Folder>" of a storage-card profile, when that folder holds at least one entry.
std::u16string StorageCardRoot(platform::Device& device, std::u16string_view profile) {
  platform::RegistryKey key = device.Reg().OpenKey(platform::RegistryRoot::LocalMachine, profile);
  std::u16string folder;
  // A missing key, a failed read or an empty value skips this profile; the read takes at most 130
  // characters.
  if (!key || key.ReadString(u"Folder", folder, 130) != platform::ERROR_SUCCESS || folder.empty()) return {};
  std::u16string root = platform::FormatString(260, u"\\%s", folder);
  platform::DeviceFileSystem::Finder finder = device.Files().Find(platform::FormatString(260, u"%s\\*", root));
  platform::FindData entry;
  // One entry is enough; an empty folder, or one that cannot be listed, makes the caller try the
  // next profile.
  return finder.IsOpen() && finder.Next(entry) ? root : std::u16string();
}

// XDG_MUSIC_DIR of user-dirs.dirs ("$HOME/Music" style), else ~/Music.
std::filesystem::path HostMusicFolder() {
  const char* home = std::getenv("HOME");
  std::filesystem::path homeFolder = home && *home ? home : "/";
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // XDG_CONFIG_HOME counts only when it is an absolute path; an unset, empty or relative value
  // falls back to ~/.config.
  std::filesystem::path configFolder = config && *config == '/' ? std::filesystem::path(config) : homeFolder / ".config";
  std::ifstream dirs(configFolder / "user-dirs.dirs");
  std::string line;
  while (std::getline(dirs, line)) {
    // Only lines of the exact form XDG_MUSIC_DIR="..." are used; the 15-character prefix and the
    // closing quote are cut off to leave the value.
    if (!line.starts_with("XDG_MUSIC_DIR=\"") || line.back() != '"') continue;
    std::string value = line.substr(15, line.size() - 16);
    // For "$HOME/Music" the value skips 6 characters ("$HOME/") and gives homeFolder / "Music"; a
    // bare "$HOME" gives the home folder itself.
    if (value.starts_with("$HOME")) return homeFolder / value.substr(value.size() > 5 ? 6 : 5);
    if (value.starts_with("/")) return value;
  }
  return homeFolder / "Music";
}

// The system's music folder: on a simulated handheld the one the handheld has, on this machine the
// user's own.
std::u16string SpecialMusicFolder(platform::Device& device) {
  if (device.IsSimulated()) return u"\\My Documents\\My Music";
  auto path = device.Files().DevicePath(HostMusicFolder());
  // When the host folder has no device path, the device root is used.
  return path ? *path : u"\\";
}

}  // namespace

std::u16string DefaultLibraryRoot(platform::Device& device) {
  for (std::u16string_view profile : kStorageProfiles) {
    std::u16string root = StorageCardRoot(device, profile);
    if (!root.empty()) return root;
  }
  return SpecialMusicFolder(device);
}

}  // namespace mivo
