/*
 * Keeps the On-The-Go list as a LibraryList in which the special rows, matched by key against six
 * fixed keys, sit among the songs. Saving, counting, removing and clearing all skip those rows.
 * LoadOnTheGo fills the list from mivo.m3u through the playlist reader, and SaveM3uPlayList writes
 * it back, with M3uBytes choosing ANSI or UTF-8. The edit functions change only the rows in memory
 * until the next save.
 */
#include "library/OnTheGo.h"

#include <algorithm>
#include <array>

#include "platform/DebugLog.h"
#include "library/PathHelpers.h"
#include "library/Playlist.h"
#include "platform/Format.h"
#include "platform/Text.h"

namespace mivo {

namespace {

namespace text = platform::text;

std::u16string OnTheGoFile(std::u16string_view programFolder) {
  return platform::FormatString(260, u"%s\\mivo.m3u", programFolder);
}

// The paths in the ANSI code page when every one survives the trip, else in UTF-8 behind a mark.
std::string M3uBytes(const LibraryList& onTheGo) {
  std::string ansi;
  for (const LibraryRow& row : onTheGo.rows) {
    if (IsSpecialRow(row)) continue;
    std::string line = text::ToAnsi(row.key);
    if (text::FromAnsi(line) != row.key) {
      std::string utf8 = "\xEF\xBB\xBF";
      for (const LibraryRow& each : onTheGo.rows)
        if (!IsSpecialRow(each)) utf8 += text::ToUtf8(each.key) + "\n";
      return utf8;
    }
    ansi += line + "\n";
  }
  return ansi;
}

}  // namespace

bool IsSpecialRowKey(std::u16string_view key) {
  static constexpr std::array<std::u16string_view, 6> kSpecialKeys = {kRowAllSongs,    kRowSongShuffle,
                                                                      kRowAlbumShuffle, kRowOnTheGo,
                                                                      kRowAddAllSongs,  kRowButton};
  return std::find(kSpecialKeys.begin(), kSpecialKeys.end(), key) != kSpecialKeys.end();
}

bool IsSpecialRow(const LibraryRow& row) { return IsSpecialRowKey(row.key); }

// Nothing changes when the file is absent. When it exists, every row is cleared first, special
// ones included, and only entries naming an existing file (not a folder) come back, each with the
// name the playlist reader gave it.
void LoadOnTheGo(LibraryList& onTheGo, const platform::DeviceFileSystem& files, std::u16string_view programFolder) {
  const std::u16string path = OnTheGoFile(programFolder);
  if (!files.Exists(path)) return;
  onTheGo.rows.clear();
  PlaylistEntries entries;
  ReadPlaylistFile(files, path, entries);
  for (size_t i = 0; i < entries.paths.size(); ++i) {
    if (IsExistingFile(files, entries.paths[i]))
      onTheGo.rows.push_back(LibraryRow{.key = std::move(entries.paths[i]), .text = std::move(entries.names[i])});
  }
}

void SaveM3uPlayList(const LibraryList& onTheGo, platform::DeviceFileSystem& files, std::u16string_view programFolder,
                     std::u16string_view libraryRoot) {
  const std::u16string path = OnTheGoFile(programFolder);
  DebugLine(u"SaveM3uPlayList %s", path);
  // A library root that is the device root is never treated as missing.
  if (!IsDeviceRoot(libraryRoot) && !files.IsDirectory(libraryRoot) && files.Exists(path)) {
    LogLine(u"SaveM3uPlayList: %s is missing, the list is kept as it was", libraryRoot);
    return;
  }
  const auto songs = std::count_if(onTheGo.rows.begin(), onTheGo.rows.end(),
                                   [](const LibraryRow& row) { return !IsSpecialRow(row); });
  DebugLine(u"SaveM3uPlayList %d", songs);
  // With no song rows, only special rows or nothing at all, the file is removed rather than left
  // as an empty list.
  if (songs <= 0) {
    files.Delete(path);
    return;
  }
  files.ReplaceFile(path, std::string_view(M3uBytes(onTheGo)));
}

void AddToOnTheGo(LibraryList& onTheGo, std::u16string_view path) {
  onTheGo.rows.push_back(LibraryRow{.key = std::u16string(path), .text = std::u16string(FileNameOf(path))});
}

void AddAllToOnTheGo(LibraryList& onTheGo, const LibraryList& songs) {
  for (const LibraryRow& row : songs.rows)
    if (!IsSpecialRow(row)) onTheGo.rows.push_back(row);
}

// Only the first matching song row goes, so a path added twice remains once; a special row never
// matches, even when its key equals the path.
void RemoveFromOnTheGo(LibraryList& onTheGo, std::u16string_view path) {
  const auto row = std::find_if(onTheGo.rows.begin(), onTheGo.rows.end(),
                                [path](const LibraryRow& each) { return !IsSpecialRow(each) && each.key == path; });
  if (row != onTheGo.rows.end()) onTheGo.rows.erase(row);
}

void ClearOnTheGo(LibraryList& onTheGo) {
  std::erase_if(onTheGo.rows, [](const LibraryRow& row) { return !IsSpecialRow(row); });
}

}  // namespace mivo
