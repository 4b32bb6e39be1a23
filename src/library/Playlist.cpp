/*
 * Reads a playlist with the parser for its extension, then resolves each entry's text against the
 * file system. An absolute text is kept only when it names an existing file; otherwise it is
 * joined to the playlist's folder, and both routes are normalized. ReadPlaylistFile fills names
 * and paths as parallel vectors with matching indices, and OpenPlaylist keeps only the pairs whose
 * file exists.
 */
#include "library/Playlist.h"

#include <algorithm>
#include <optional>

#include "library/PathHelpers.h"
#include "library/PlaylistParsers.h"

namespace mivo {

namespace {

using platform::DeviceFileSystem;

std::u16string WithBackslashes(std::u16string_view text) {
  std::u16string path(text);
  std::replace(path.begin(), path.end(), u'/', u'\\');
  return path;
}

// An absolute path without empty, "." or ".." parts; ".." at the root stays at the root.
std::u16string Normalized(std::u16string_view path) {
  // Example: "\a\.\b\..\c" splits into a, ., b, .., c. The "." is skipped and ".." removes b,
  // giving "\a\c". "\..\x" gives "\x", and "\" gives an empty string.
  std::vector<std::u16string_view> parts;
  while (!path.empty()) {
    const size_t slash = path.find(u'\\');
    const std::u16string_view part = path.substr(0, slash);
    path = slash == std::u16string_view::npos ? std::u16string_view() : path.substr(slash + 1);
    if (part.empty() || part == u".") continue;
    if (part == u"..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::u16string normalized;
  for (const std::u16string_view part : parts) {
    normalized += u'\\';
    normalized += part;
  }
  return normalized;
}

std::vector<PlaylistLine> ParseFile(const DeviceFileSystem& files, std::u16string_view path) {
  const PlaylistFormat format = PlaylistFormatOf(path);
  if (format == PlaylistFormat::None) return {};
  platform::BufferedFile file = files.OpenFile(path, "rb");
  const std::optional<std::string> bytes = file.ReadToEnd();
  // An unreadable file yields no entries rather than an error.
  if (!bytes) return {};
  switch (format) {
    case PlaylistFormat::M3u: return ParseM3u(*bytes, IsUtf8Playlist(path));
    case PlaylistFormat::Pls: return ParsePls(*bytes);
    case PlaylistFormat::Asx: return ParseAsx(*bytes);
    case PlaylistFormat::None: break;
  }
  return {};
}

}  // namespace

bool IsExistingFile(const DeviceFileSystem& files, std::u16string_view path) {
  return files.Exists(path) && !files.IsDirectory(path);
}

std::u16string ResolvePlaylistEntry(const DeviceFileSystem& files, std::u16string_view playlistFolder,
                                    std::u16string_view text) {
  const std::u16string written = WithBackslashes(text);
  if (written.starts_with(u'\\')) {
    std::u16string asWritten = Normalized(written);
    if (IsExistingFile(files, asWritten)) return asWritten;
  }
  // A text that already starts with a backslash makes a double backslash here, and Normalized
  // drops the empty part. So "\Music\x.mp3", missing from the device and listed in folder
  // "\Lists", becomes "\Lists\Music\x.mp3".
  std::u16string inFolder(IsDeviceRoot(playlistFolder) ? std::u16string_view() : playlistFolder);
  inFolder += u'\\';
  inFolder += written;
  return Normalized(inFolder);
}

void ReadPlaylistFile(const DeviceFileSystem& files, std::u16string_view path, PlaylistEntries& entries) {
  entries.names.clear();
  entries.paths.clear();
  // For a playlist at the root, FolderOf gives "\" or an empty string, and both count as the
  // device root when entries are resolved.
  const std::u16string_view folder = FolderOf(path);
  for (PlaylistLine& line : ParseFile(files, path)) {
    std::u16string resolved = ResolvePlaylistEntry(files, folder, line.text);
    if (resolved.size() > kMaxPathCharacters) continue;
    // Without a title, the name comes from the text as written, not from the resolved path. The
    // name is cut to kMaxPathCharacters, while an over-long path is skipped instead of cut.
    std::u16string name = line.title.empty() ? std::u16string(FileNameOf(WithBackslashes(line.text))) : std::move(line.title);
    if (name.size() > kMaxPathCharacters) name.resize(kMaxPathCharacters);
    entries.names.push_back(std::move(name));
    entries.paths.push_back(std::move(resolved));
  }
}

LibraryList OpenPlaylist(const DeviceFileSystem& files, std::u16string_view path) {
  PlaylistEntries entries;
  ReadPlaylistFile(files, path, entries);
  LibraryList list{.title = std::u16string(FileNameOf(path)), .rows = {}};
  for (size_t i = 0; i < entries.paths.size(); ++i) {
    if (!IsExistingFile(files, entries.paths[i])) continue;
    list.rows.push_back(LibraryRow{.key = std::move(entries.paths[i]), .text = std::move(entries.names[i])});
  }
  return list;
}

}  // namespace mivo
