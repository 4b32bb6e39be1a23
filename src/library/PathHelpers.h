// Device paths as the library builds and takes them apart. Paths are absolute with backslashes; the
// device root is the empty path, and any folder path shorter than two characters stands for it.
// Paths the library builds hold at most kMaxPathCharacters characters (the handheld's 260 with the
// terminator); a path that would be longer is never built, because cutting it could name another
// file or the folder itself.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mivo {

inline constexpr size_t kMaxPathCharacters = 259;

// The text after the last backslash (the whole text when there is none).
std::u16string_view FileNameOf(std::u16string_view path);
// The path up to, not including, its last backslash; "\" when that would leave less than two
// characters (the device root); empty when there is no backslash.
std::u16string_view FolderOf(std::u16string_view path);
// The text after the last backslash: the last component of an absolute or a relative path.
std::u16string_view LastComponentOf(std::u16string_view path);
// The text up to the first backslash of a relative path.
std::u16string_view FirstComponentOf(std::u16string_view relativePath);

bool IsDeviceRoot(std::u16string_view folder);
// "folder\name", or "\name" in the device root; nullopt when longer than kMaxPathCharacters.
std::optional<std::u16string> ChildPath(std::u16string_view folder, std::u16string_view name);
// The pattern that enumerates a folder: "folder\*", or "\*" for the device root; nullopt when too long.
std::optional<std::u16string> FolderPattern(std::u16string_view folder);
// The pattern as the log shows it, cut where the handheld's buffer would have cut it.
std::u16string PatternForLog(std::u16string_view folder);

// True when `path` lies in `folder` or below it (every path lies below the device root).
bool IsInFolder(std::u16string_view path, std::u16string_view folder);

// `path` below `root` with the root removed, its separating backslash kept ("\Band\First"); the
// whole path when the root is the device root; empty when `path` is no longer than the root.
std::u16string_view RelativeToRoot(std::u16string_view path, std::u16string_view root);

}  // namespace mivo
