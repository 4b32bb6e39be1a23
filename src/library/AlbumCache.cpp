/*
 * Reads and writes the per-album cache files inside each album folder. Texts and song rows go
 * through CacheWriter and CacheReader byte encodings. LoadAlbumSongs always lists the folder's
 * music files in sorted order and takes a non-empty "mivo2.tag" as is; otherwise it reads every
 * song's tags, writes the file and pairs the rows with the files by position. Thumbnails use the
 * raw surface format at the file's host path.
 */
#include "library/AlbumCache.h"

#include <optional>

#include "library/CacheRecords.h"
#include "library/FileTypes.h"
#include "library/PathHelpers.h"
#include "library/SongOrder.h"
#include "pixels/RawSurfaceFile.h"

namespace mivo {

namespace {

using platform::DeviceFileSystem;

std::optional<std::u16string> CacheFileOf(std::u16string_view folder, std::u16string_view name) {
  // When ChildPath gives no path, every read and write below fails.
  return ChildPath(folder, name);
}

std::optional<std::string> ReadCacheFile(const DeviceFileSystem& files, std::u16string_view folder,
                                         std::u16string_view name) {
  const std::optional<std::u16string> path = CacheFileOf(folder, name);
  if (!path) return std::nullopt;
  platform::BufferedFile file = files.OpenFile(*path, "rb");
  if (!file) return std::nullopt;
  return file.ReadToEnd();
}

bool WriteCacheFile(DeviceFileSystem& files, std::u16string_view folder, std::u16string_view name,
                    std::string_view bytes) {
  const std::optional<std::u16string> path = CacheFileOf(folder, name);
  return path && files.ReplaceFile(*path, bytes);
}

// The folder's music files in song order.
std::vector<std::u16string> ListMusicFiles(const DeviceFileSystem& files, std::u16string_view folder) {
  std::vector<std::u16string> songs;
  const std::optional<std::u16string> pattern = FolderPattern(folder);
  if (!pattern) return songs;
  DeviceFileSystem::Finder finder = files.Find(*pattern);
  platform::FindData entry;
  while (finder.Next(entry)) {
    if (!IsMusicEntry(entry)) continue;
    if (std::optional<std::u16string> path = ChildPath(folder, entry.name)) songs.push_back(std::move(*path));
  }
  // Sorted after the enumeration, so record i pairs with the i-th path in song order.
  SortPaths(songs);
  return songs;
}

RowEntry ReadSongRow(TagReader& tags, const std::u16string& path, size_t index) {
  TagInfo info;
  int duration = 0;
  // A song that cannot be opened still gets a row, with default tags and duration 0, so positions
  // stay aligned with the files.
  if (tags.Open(path)) {
    tags.ReadTags(info, false, {});
    duration = tags.DurationSeconds();
    tags.Close();
  }
  // The position is stored in one byte: index 0 gives 1, and index 255 wraps to 0.
  return RowEntry{.text = SongListTitle(info, path), .tag = static_cast<uint8_t>(index + 1), .value = duration};
}

// Field order: the position byte, a short text, then a 32-bit big-endian duration. A record cut
// off in any field yields nullopt.
std::optional<RowEntry> ReadSongRecord(CacheReader& reader) {
  const std::optional<uint8_t> position = reader.Byte();
  if (!position) return std::nullopt;
  std::optional<std::u16string> title = reader.ShortText();
  if (!title) return std::nullopt;
  const std::optional<int32_t> duration = reader.BigEndian32();
  if (!duration) return std::nullopt;
  return RowEntry{.text = std::move(*title), .tag = *position, .value = *duration};
}

std::vector<AlbumSongRow> PairWithFiles(std::vector<RowEntry> records, const std::vector<std::u16string>& songs,
                                        AlbumSongsUse use) {
  // For the songs list with 12 stored records and 10 files, only 10 rows remain; the other uses
  // keep all 12, the last two with an empty path.
  if (use == AlbumSongsUse::SongsList && records.size() > songs.size()) records.resize(songs.size());
  std::vector<AlbumSongRow> rows;
  rows.reserve(records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    rows.push_back(AlbumSongRow{.path = i < songs.size() ? songs[i] : std::u16string(), .row = std::move(records[i])});
  }
  return rows;
}

}  // namespace

std::string EncodeAlbumTexts(std::u16string_view title, std::u16string_view artist) {
  CacheWriter writer;
  writer.ShortText(title);
  writer.ShortText(artist);
  return writer.TakeBytes();
}

bool ParseAlbumTexts(std::string_view bytes, std::u16string& title, std::u16string& artist) {
  CacheReader reader(bytes);
  std::optional<std::u16string> storedTitle = reader.ShortText();
  std::optional<std::u16string> storedArtist = reader.ShortText();
  // Both texts must be whole; on failure the outputs keep their old values.
  if (!storedTitle || !storedArtist) return false;
  title = std::move(*storedTitle);
  artist = std::move(*storedArtist);
  return true;
}

bool ReadAlbumTexts(Album& album, const DeviceFileSystem& files) {
  const std::optional<std::string> bytes = ReadCacheFile(files, album.folderPath, u"mivo1.tag");
  return bytes && ParseAlbumTexts(*bytes, album.title, album.artist);
}

bool WriteAlbumTexts(const Album& album, DeviceFileSystem& files) {
  return WriteCacheFile(files, album.folderPath, u"mivo1.tag", EncodeAlbumTexts(album.title, album.artist));
}

std::string EncodeAlbumSongs(const std::vector<RowEntry>& rows) {
  CacheWriter writer;
  writer.Count8(rows.size());
  for (const RowEntry& row : rows) {
    writer.Byte(row.tag);
    writer.ShortText(row.text);
    writer.BigEndian32(static_cast<uint32_t>(row.value));
  }
  return writer.TakeBytes();
}

std::vector<RowEntry> ParseAlbumSongs(std::string_view bytes) {
  std::vector<RowEntry> rows;
  CacheReader reader(bytes);
  const std::optional<uint8_t> count = reader.Byte();
  if (!count) return rows;
  const size_t wanted = RecordsToRead(*count, kMaxCount8);
  for (size_t i = 0; i < wanted; ++i) {
    std::optional<RowEntry> row = ReadSongRecord(reader);
    // Reading stops at the first cut-off record, keeping the records before it.
    if (!row) break;
    rows.push_back(std::move(*row));
  }
  return rows;
}

std::vector<AlbumSongRow> LoadAlbumSongs(const Album& album, AlbumSongsUse use, DeviceFileSystem& files,
                                         TagReader& tags) {
  const std::vector<std::u16string> songs = ListMusicFiles(files, album.folderPath);
  // A file too short to hold even its count is no cache: the rows are read from the songs again.
  const std::optional<std::string> cached = ReadCacheFile(files, album.folderPath, u"mivo2.tag");
  // The stored rows are not checked against the files; a changed folder shows stale rows until the
  // cache is deleted.
  if (cached && !cached->empty()) return PairWithFiles(ParseAlbumSongs(*cached), songs, use);

  std::vector<RowEntry> records;
  records.reserve(songs.size());
  for (size_t i = 0; i < songs.size(); ++i) records.push_back(ReadSongRow(tags, songs[i], i));
  // A failed write is ignored; the rows just read are returned all the same.
  WriteCacheFile(files, album.folderPath, u"mivo2.tag", EncodeAlbumSongs(records));
  return PairWithFiles(std::move(records), songs, use);
}

bool ReadThumbnail(std::u16string_view folderPath, Surface& thumbnail, const DeviceFileSystem& files) {
  const std::optional<std::u16string> path = CacheFileOf(folderPath, u"mivo3.tag");
  // `fileTime` is not used after the call.
  uint64_t fileTime = 0;
  return path && files.Exists(*path) && LoadRaw(thumbnail, files.HostPath(*path), fileTime);
}

bool WriteThumbnail(std::u16string_view folderPath, const Surface& thumbnail, const DeviceFileSystem& files) {
  const std::optional<std::u16string> path = CacheFileOf(folderPath, u"mivo3.tag");
  return path && SaveRaw(thumbnail, files.HostPath(*path));
}

}  // namespace mivo
