/*
 * Resolves skin picture names either to the device's "gfx" folder, through the device file system,
 * or to a host folder found beside the executable, and loads them from there. The constructor
 * picks the source once; Exists and Load then branch on it, with host names having their
 * backslashes turned into slashes and host pictures read into memory before decoding.
 */
#include "ui/SkinFolder.h"

#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "platform/Text.h"

namespace mivo {

namespace {

// Fails on a stat error, an empty file, one above kMaxPictureFileBytes, or when the full size
// cannot be read.
bool ReadHostFile(const std::filesystem::path& file, std::vector<uint8_t>& bytes) {
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(file, error);
  if (error || size == 0 || size > kMaxPictureFileBytes) return false;
  std::ifstream in(file, std::ios::binary);
  bytes.resize(static_cast<size_t>(size));
  return static_cast<bool>(in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)));
}

bool IsFolder(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

}  // namespace

std::vector<std::filesystem::path> InstalledSkinCandidates() {
  std::error_code error;
  // /proc/self/exe names the running executable on Linux; when it cannot be read no candidate is
  // returned.
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  const std::filesystem::path folder = executable.parent_path();
  return {folder / "gfx", folder.parent_path() / "gfx", folder.parent_path() / "share/mivo/gfx"};
}

std::optional<std::filesystem::path> InstalledSkinFolder() {
  for (const auto& candidate : InstalledSkinCandidates()) {
    if (IsFolder(candidate)) return candidate;
  }
  return std::nullopt;
}

SkinFolder::SkinFolder(const platform::DeviceFileSystem& files, std::u16string_view programFolder,
                       std::optional<std::filesystem::path> installedSkin)
    : files_(files), deviceFolder_(std::u16string(programFolder) + u"\\gfx"), installed_(std::move(installedSkin)) {
  // Without an installed skin the device is used even if its folder is missing, so onDevice_ false
  // implies installed_ holds a path, which HostPath dereferences.
  onDevice_ = files_.IsDirectory(deviceFolder_) || !installed_;
}

std::filesystem::path SkinFolder::HostPath(std::u16string_view name) const {
  std::string relative = platform::text::ToUtf8(name);
  // Device names use backslashes: "operator\name.png" becomes "operator/name.png" under the
  // installed folder.
  for (char& c : relative) {
    if (c == '\\') c = '/';
  }
  return *installed_ / relative;
}

bool SkinFolder::Exists(std::u16string_view name) const {
  if (onDevice_) return files_.Exists(deviceFolder_ + u"\\" + std::u16string(name));
  std::error_code error;
  return std::filesystem::is_regular_file(HostPath(name), error);
}

bool SkinFolder::Load(PictureContext& context, Surface& surface, std::u16string_view name, int fitMode, int boxW,
                      int boxH) const {
  bool loaded = false;
  if (onDevice_) {
    const std::u16string path = deviceFolder_ + u"\\" + std::u16string(name);
    loaded = LoadPicture(context, surface, std::u16string_view(path), fitMode, boxW, boxH);
  } else {
    std::vector<uint8_t> bytes;
    loaded = ReadHostFile(HostPath(name), bytes) &&
             LoadPictureFromBytes(context, surface, bytes, HasPngName(name), fitMode, boxW, boxH);
  }
  if (!loaded) surface.MarkEmpty();
  return loaded;
}

}  // namespace mivo
