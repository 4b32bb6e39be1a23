#include "platform/FolderIdentity.h"

#include <sys/stat.h>

#include <string>

#include "platform/Text.h"

namespace mivo::platform {
namespace {

std::optional<FolderIdentity> IdentityOf(const std::filesystem::path& hostPath) {
  struct stat status {};
  if (::stat(hostPath.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return std::nullopt;
  return FolderIdentity{static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
}

// The host path when every name is written as the host has it (the case of a path that came from
// an enumeration), without a look at each component.
std::filesystem::path ExactHostPath(const DeviceFileSystem& files, std::u16string_view devicePath) {
  std::string relative = text::ToUtf8(devicePath);
  for (char& c : relative) {
    if (c == '\\') c = '/';
  }
  return files.HostRoot().native() + (relative.starts_with('/') ? "" : "/") + relative;
}

}  // namespace

std::optional<FolderIdentity> IdentifyFolder(const DeviceFileSystem& files, std::u16string_view devicePath) {
  if (devicePath.find(u"..") == std::u16string_view::npos) {
    if (std::optional<FolderIdentity> identity = IdentityOf(ExactHostPath(files, devicePath))) return identity;
  }
  return IdentityOf(files.HostPath(devicePath));
}

}  // namespace mivo::platform
