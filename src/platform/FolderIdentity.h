// Which host folder a device path names once links are followed. The handheld has no links, but a
// host folder may hold links that lead back to a folder above them (/proc does); a walk over the
// folders tells by these identities which folder it has entered already, so it always ends.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/DeviceFileSystem.h"

namespace mivo::platform {

struct FolderIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  friend auto operator<=>(const FolderIdentity&, const FolderIdentity&) = default;
};

// nullopt when the path names no folder.
std::optional<FolderIdentity> IdentifyFolder(const DeviceFileSystem& files, std::u16string_view devicePath);

}  // namespace mivo::platform
