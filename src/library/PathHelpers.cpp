/*
 * Splits and joins backslash paths as text, without touching the file system. Any folder shorter
 * than two characters counts as the device root, and ChildPath refuses to build a path past
 * kMaxPathCharacters.
 */
#include "library/PathHelpers.h"

#include "platform/Format.h"

namespace mivo {

std::u16string_view FileNameOf(std::u16string_view path) {
  const size_t slash = path.rfind(u'\\');
  return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

std::u16string_view FolderOf(std::u16string_view path) {
  const size_t slash = path.rfind(u'\\');
  if (slash == std::u16string_view::npos) return {};
  // A backslash at index 0 or 1 would leave a folder under two characters, so "\a" and "x\a" both
  // give "\".
  if (slash < 2) return u"\\";
  return path.substr(0, slash);
}

std::u16string_view LastComponentOf(std::u16string_view path) {
  // Without a backslash the whole path is its last component (npos + 1 is 0).
  return path.substr(path.rfind(u'\\') + 1);
}

std::u16string_view FirstComponentOf(std::u16string_view relativePath) {
  return relativePath.substr(0, relativePath.find(u'\\'));
}

bool IsDeviceRoot(std::u16string_view folder) { return folder.size() < 2; }

bool IsInFolder(std::u16string_view path, std::u16string_view folder) {
  if (IsDeviceRoot(folder)) return true;
  // The backslash test keeps "\Musicx\a" out of "\Music", while "\Music\a" is in it.
  return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == u'\\';
}

std::optional<std::u16string> ChildPath(std::u16string_view folder, std::u16string_view name) {
  std::u16string path;
  if (IsDeviceRoot(folder)) {
    path.reserve(name.size() + 1);
  } else {
    path.reserve(folder.size() + name.size() + 1);
    path = folder;
  }
  path += u'\\';
  path += name;
  // The length is checked after joining, so a result that is too long gives nullopt and is never
  // truncated.
  if (path.size() > kMaxPathCharacters) return std::nullopt;
  return path;
}

std::optional<std::u16string> FolderPattern(std::u16string_view folder) { return ChildPath(folder, u"*"); }

std::u16string PatternForLog(std::u16string_view folder) {
  if (IsDeviceRoot(folder)) return u"\\*";
  return platform::FormatString(kMaxPathCharacters + 1, u"%s\\*", folder);
}

std::u16string_view RelativeToRoot(std::u16string_view path, std::u16string_view root) {
  if (IsDeviceRoot(root)) return path;
  // Removes root.size() characters without comparing them, so `path` is expected to lie below
  // `root`. For example, "\Music\Band\First" with root "\Music" gives "\Band\First".
  if (path.size() <= root.size()) return {};
  return path.substr(root.size());
}

}  // namespace mivo
