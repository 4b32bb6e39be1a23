// Where the skin pictures come from: the "gfx" folder in the program folder on the device, or, when
// the device has none, the skin installed with the program on this machine. The choice is made once,
// so a skin is never a mix of both.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DeviceFileSystem.h"
#include "pixels/Picture.h"
#include "pixels/Surface.h"

namespace mivo {

// The skin installed with the program: "gfx" beside the executable or one folder above it (the
// source tree's when run from a build folder), else "share/mivo/gfx" above it. nullopt when none
// of these exists.
std::optional<std::filesystem::path> InstalledSkinFolder();
// The folders InstalledSkinFolder looks at, in its order (empty when the program file is unknown).
std::vector<std::filesystem::path> InstalledSkinCandidates();

class SkinFolder {
 public:
  // programFolder is a device path ("\Program Files\Mivo").
  SkinFolder(const platform::DeviceFileSystem& files, std::u16string_view programFolder,
             std::optional<std::filesystem::path> installedSkin);

  // True when the pictures come from the device's own "gfx" folder.
  bool OnDevice() const { return onDevice_; }
  // name is relative to the skin folder, with backslashes ("operator\Vodafone.png").
  bool Exists(std::u16string_view name) const;
  // LoadPicture of the named picture. On failure the surface is left empty, so it draws nothing.
  bool Load(PictureContext& context, Surface& surface, std::u16string_view name, int fitMode, int boxW,
            int boxH) const;

 private:
  std::filesystem::path HostPath(std::u16string_view name) const;

  const platform::DeviceFileSystem& files_;
  std::u16string deviceFolder_;  // "<program folder>\gfx"
  std::optional<std::filesystem::path> installed_;
  bool onDevice_ = false;
};

}  // namespace mivo
