/*
 * Loads and saves three cache files in the program folder: mivo.bpt (playlist file paths),
 * mivo.blt (library songs) and mivo.plt (queue entries, each a 16-bit identity and a path). Every
 * file is a 16-bit count followed by records, written by CacheWriter and accepted by ReadWholeList
 * only when the records fill the file exactly. A file that fails this makes the library rescan its
 * folders, or, for the queue read alone, start an empty queue. WriteLibraryCache picks which files
 * to write or delete from the queue mode and whether a song was started.
 */
#include "library/LibraryCache.h"

#include <algorithm>

#include "platform/DebugLog.h"
#include "library/CacheRecords.h"
#include "library/LibraryScan.h"
#include "library/PathHelpers.h"
#include "library/WaitCursor.h"
#include "platform/Format.h"

namespace mivo {

namespace {

using platform::DeviceFileSystem;

std::u16string ProgramFile(std::u16string_view programFolder, std::u16string_view name) {
  // The name is formatted into at most 260 characters.
  return platform::FormatString(260, u"%s\\%s", programFolder, name);
}

std::string ReadProgramFile(const DeviceFileSystem& files, std::u16string_view programFolder,
                            std::u16string_view name) {
  platform::BufferedFile file = files.OpenFile(ProgramFile(programFolder, name), "rb");
  // One read of the whole file: the lists of a large library run to tens of megabytes.
  const int64_t size = file.Size();
  // A size of zero or less falls back to reading until the end.
  if (size <= 0) return file.ReadToEnd().value_or(std::string());
  std::string bytes(static_cast<size_t>(size), '\0');
  // The string is cut to what was actually read, so a short read leaves bytes that then fail the
  // whole-file check.
  bytes.resize(file.Read(bytes.data(), bytes.size()));
  return bytes;
}

// The records as the count (or, at its maximum, the rest of the file) gives them; nullopt unless
// they are exactly the whole file. Room is made for the count at most, so a damaged count cannot
// claim more memory than the file could fill.
template <class T, class ReadRecord>
std::optional<std::vector<T>> ReadWholeList(std::string_view bytes, size_t smallestRecord, ReadRecord readRecord) {
  std::vector<T> records;
  CacheReader reader(bytes);
  const std::optional<uint32_t> count = reader.BigEndian16();
  if (!count) return std::nullopt;
  // Example: a count of 65535 in a 10-byte file with 2-byte records reserves only 5.
  records.reserve(std::min<size_t>(*count, bytes.size() / smallestRecord));
  const size_t wanted = RecordsToRead(*count, kMaxCount16);
  while (records.size() < wanted && !reader.AtEnd()) {
    std::optional<T> record = readRecord(reader);
    if (!record) return std::nullopt;
    records.push_back(std::move(*record));
  }
  // Leftover bytes or fewer records than the count reject the list: a count of 3 with the bytes
  // ending after two records gives nullopt.
  if (!reader.AtEnd() || records.size() < *count) return std::nullopt;
  return records;
}

std::optional<QueueEntry> ReadPlayListRecord(CacheReader& reader) {
  const std::optional<uint32_t> identity = reader.BigEndian16();
  if (!identity) return std::nullopt;
  std::optional<std::u16string> path = reader.PathRecord();
  if (!path) return std::nullopt;
  // Only the identity and path are stored; the play mark always starts at 0.
  return QueueEntry{.path = std::move(*path), .playMark = 0, .playIdentity = static_cast<int32_t>(*identity)};
}

void StartQueue(PlayQueueState& queue, std::vector<QueueEntry> entries, bool subList) {
  queue.entries = std::move(entries);
  // Each new queue starts at its first entry.
  queue.currentIndex = 0;
  queue.subListMode = subList;
}

// A cache file that is not a whole list is not used: the lists it would have given come from the
// folders instead, and shutdown writes them anew.
void ScanInsteadOf(LibraryState& library, const DeviceFileSystem& files, std::u16string_view damagedFile) {
  LogLine(u"%s is damaged: scanning the library", damagedFile);
  // The songs are cleared first so the scan does not add to what was there.
  library.LibrarySongs.clear();
  SearchLibrary(library, files, library.LibraryRoot);
}

void ReplaceOrDelete(DeviceFileSystem& files, const std::u16string& path, const std::string* bytes) {
  if (bytes != nullptr) {
    files.ReplaceFile(path, std::string_view(*bytes));
  } else {
    files.Delete(path);
  }
}

// The bytes of a list of path records, each after `extra` bytes of its own: its exact size.
template <typename Item, typename PathOf>
size_t ListBytes(const std::vector<Item>& items, size_t extra, PathOf pathOf) {
  size_t size = 2;
  // Two bytes for the count, then per item `extra`, two bytes and two per UTF-16 unit; two paths
  // of 2 units with extra 0 give 2 + 6 + 6 = 14. Used only to reserve the writer's buffer.
  for (const Item& item : items) size += extra + 2 + 2 * pathOf(item).size();
  return size;
}

// Lets plain path lists share ListBytes with lists whose items hold a path.
const std::u16string& Itself(const std::u16string& path) { return path; }
}  // namespace

std::string EncodePathList(const std::vector<std::u16string>& paths) {
  CacheWriter writer;
  writer.Reserve(ListBytes(paths, 0, Itself));
  writer.Count16(paths.size());
  for (const std::u16string& path : paths) writer.PathRecord(path);
  return writer.TakeBytes();
}

std::optional<std::vector<std::u16string>> ParsePathList(std::string_view bytes) {
  return ReadWholeList<std::u16string>(bytes, 2, [](CacheReader& reader) { return reader.PathRecord(); });
}

std::string EncodePlayList(const std::vector<QueueEntry>& entries) {
  CacheWriter writer;
  writer.Reserve(ListBytes(entries, 2, [](const QueueEntry& entry) -> const std::u16string& { return entry.path; }));
  writer.Count16(entries.size());
  for (const QueueEntry& entry : entries) {
    // Only the low 16 bits are kept: an identity of 70000 is stored as 4464, and -1 reads back as
    // 65535.
    writer.BigEndian16(static_cast<uint32_t>(entry.playIdentity) & 0xFFFF);
    writer.PathRecord(entry.path);
  }
  return writer.TakeBytes();
}

std::string EncodeSongsAsPlayList(const std::vector<std::u16string>& songs) {
  CacheWriter writer;
  writer.Reserve(ListBytes(songs, 2, Itself));
  writer.Count16(songs.size());
  for (const std::u16string& song : songs) {
    // Library songs carry identity 0.
    writer.BigEndian16(0);
    writer.PathRecord(song);
  }
  return writer.TakeBytes();
}

std::optional<std::vector<QueueEntry>> ParsePlayList(std::string_view bytes) {
  // Four bytes is the smallest record: two of identity and two before the path.
  return ReadWholeList<QueueEntry>(bytes, 4, ReadPlayListRecord);
}

void DeriveAlbumFolders(const std::vector<std::u16string>& songs, std::vector<RowEntry>& albumFolders) {
  // Views into `songs`, valid only while that vector is unchanged.
  std::u16string_view previous;
  // Needed because an empty first folder would otherwise equal the empty starting view.
  bool first = true;
  for (const std::u16string& song : songs) {
    const std::u16string_view folder = FolderOf(song);
    // A whole comparison: a folder whose name merely begins like the previous one is an album too.
    if (first || folder != previous) albumFolders.push_back(RowEntry{.text = std::u16string(folder)});
    previous = folder;
    first = false;
  }
}

void ReadBrowsePlayList(LibraryState& library, LibraryHost& host, const DeviceFileSystem& files,
                        std::u16string_view programFolder) {
  const std::u16string path = ProgramFile(programFolder, u"mivo.bpt");
  // A missing file means no playlists and no scan, and PlaylistFiles is left unchanged.
  if (!files.Exists(path)) return;
  WaitCursor wait(host);
  std::optional<std::vector<std::u16string>> playlists = ParsePathList(ReadProgramFile(files, programFolder, u"mivo.bpt"));
  if (!playlists) {
    ScanInsteadOf(library, files, path);
    return;
  }
  library.PlaylistFiles = std::move(*playlists);
  DebugLine(u"ReadBrowsePlayList %d", library.PlaylistCount());
}

void ReadBrowseList(LibraryState& library, LibraryHost& host, const DeviceFileSystem& files,
                    std::u16string_view programFolder) {
  WaitCursor wait(host);
  // This file is not checked for existence: bytes without a count, such as an empty read, count as
  // damaged and lead to a scan.
  std::optional<std::vector<std::u16string>> songs = ParsePathList(ReadProgramFile(files, programFolder, u"mivo.blt"));
  if (!songs) {
    ScanInsteadOf(library, files, ProgramFile(programFolder, u"mivo.blt"));
    return;
  }
  library.LibrarySongs = std::move(*songs);
  library.AlbumFolders.clear();
  DeriveAlbumFolders(library.LibrarySongs, library.AlbumFolders);
  DebugLine(u"ReadBrowseList %d %d", library.SongCount(), library.AlbumCount());
}

void ReadPlayList(PlayQueueState& queue, LibraryHost& host, const DeviceFileSystem& files,
                  std::u16string_view programFolder) {
  WaitCursor wait(host);
  std::optional<std::vector<QueueEntry>> entries = ParsePlayList(ReadProgramFile(files, programFolder, u"mivo.plt"));
  // A damaged queue does not rescan: the library is kept and the queue starts empty and out of
  // sub-list mode.
  if (!entries) {
    LogLine(u"%s is damaged: the queue is not used", ProgramFile(programFolder, u"mivo.plt"));
    StartQueue(queue, {}, false);
    return;
  }
  // A queue read here is always in sub-list mode, matching the mivo.blt that WriteLibraryCache
  // writes only in that mode.
  StartQueue(queue, std::move(*entries), true);
  DebugLine(u"ReadPlayList %d", queue.entries.size());
}

void ReadMasterPlayList(LibraryState& library, PlayQueueState& queue, LibraryHost& host,
                        const DeviceFileSystem& files, std::u16string_view programFolder) {
  WaitCursor wait(host);
  std::optional<std::vector<QueueEntry>> entries = ParsePlayList(ReadProgramFile(files, programFolder, u"mivo.plt"));
  if (!entries) {
    StartQueue(queue, {}, false);
    ScanInsteadOf(library, files, ProgramFile(programFolder, u"mivo.plt"));
    return;
  }
  StartQueue(queue, std::move(*entries), false);
  library.LibrarySongs.clear();
  library.LibrarySongs.reserve(queue.entries.size());
  // The library becomes the queue's paths in queue order, and its albums are derived from that
  // order.
  for (const QueueEntry& entry : queue.entries) library.LibrarySongs.push_back(entry.path);
  library.AlbumFolders.clear();
  DeriveAlbumFolders(library.LibrarySongs, library.AlbumFolders);
  DebugLine(u"ReadMasterPlayList %d %d", library.SongCount(), library.AlbumCount());
}

void WriteLibraryCache(const LibraryState& library, const PlayQueueState& queue, bool songStarted,
                       DeviceFileSystem& files, std::u16string_view programFolder) {
  std::string bytes;
  const bool hasPlaylists = library.PlaylistCount() != 0;
  // `bytes` is reused for each file written below.
  if (hasPlaylists) bytes = EncodePathList(library.PlaylistFiles);
  ReplaceOrDelete(files, ProgramFile(programFolder, u"mivo.bpt"), hasPlaylists ? &bytes : nullptr);

  const std::u16string browseList = ProgramFile(programFolder, u"mivo.blt");
  const std::u16string playList = ProgramFile(programFolder, u"mivo.plt");
  // After playback started, mivo.blt holds the library only when it differs from the queue
  // (sub-list mode) and mivo.plt keeps the queue's identities.
  if (songStarted) {
    if (queue.subListMode) bytes = EncodePathList(library.LibrarySongs);
    ReplaceOrDelete(files, browseList, queue.subListMode ? &bytes : nullptr);
    files.ReplaceFile(playList, std::string_view(EncodePlayList(queue.entries)));
    return;
  }
  // Otherwise mivo.plt carries the library songs with identity 0, which ReadMasterPlayList turns
  // back into the library; an empty library leaves mivo.plt untouched.
  files.Delete(browseList);
  if (library.LibrarySongs.empty()) return;
  files.ReplaceFile(playList, std::string_view(EncodeSongsAsPlayList(library.LibrarySongs)));
}

}  // namespace mivo
