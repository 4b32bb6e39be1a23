// The program folder's cache files, which carry the library's lists from one run to the next:
// "mivo.bpt" (the playlist files), "mivo.blt" (the library's songs, kept only when the queue was
// built from a list the user chose) and "mivo.plt" (the play queue with each entry's play identity,
// or the library's songs). They are read once at start-up and written once at shutdown; nothing
// checks them against the folders, so a cache is trusted until it is rewritten or deleted.
//
// A count field holds 65535 at most. A longer list is written whole with the count 65535: a reader
// that stops after the count still gets the first 65535 entries, and these readers, seeing the
// maximum, read records to the end of the file instead.
//
// A list is used only when it is whole: a count and exactly as many records (at least as many, when
// the count is at its maximum) that end where the file ends. A damaged or cut list would otherwise
// give a partial library, which shutdown writes back; instead the library is scanned, with a log
// line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/LibraryHost.h"
#include "library/LibraryState.h"
#include "platform/DeviceFileSystem.h"
#include "library/PlayQueueState.h"

namespace mivo {

// The bytes of "mivo.bpt" and "mivo.blt": a count, then one path record per entry.
std::string EncodePathList(const std::vector<std::u16string>& paths);
// nullopt when the bytes are not a whole list.
std::optional<std::vector<std::u16string>> ParsePathList(std::string_view bytes);

// The bytes of "mivo.plt": a count, then per entry its play identity's low 16 bits and its path.
std::string EncodePlayList(const std::vector<QueueEntry>& entries);
// The library's songs as a play list: every identity 0.
std::string EncodeSongsAsPlayList(const std::vector<std::u16string>& songs);
// Entries with mark 0 and the stored identity; nullopt when the bytes are not a whole list.
std::optional<std::vector<QueueEntry>> ParsePlayList(std::string_view bytes);

// Appends the album folders of songs listed album by album: each song's folder starts a new album
// when it differs from the previous song's.
void DeriveAlbumFolders(const std::vector<std::u16string>& songs, std::vector<RowEntry>& albumFolders);

// Start-up, in this order; each logs what it read and shows the wait cursor while reading.
// "mivo.bpt" replaces PlaylistFiles when it exists; a damaged one is replaced by a scan of
// LibraryRoot.
void ReadBrowsePlayList(LibraryState& library, LibraryHost& host, const platform::DeviceFileSystem& files,
                        std::u16string_view programFolder);
// "mivo.blt" replaces LibrarySongs and AlbumFolders; a damaged one, a scan of LibraryRoot.
void ReadBrowseList(LibraryState& library, LibraryHost& host, const platform::DeviceFileSystem& files,
                    std::u16string_view programFolder);
// "mivo.plt" replaces the queue, which is then a list of the user's choosing (sub-list mode). A
// damaged one leaves the queue empty, not in sub-list mode.
void ReadPlayList(PlayQueueState& queue, LibraryHost& host, const platform::DeviceFileSystem& files,
                  std::u16string_view programFolder);
// "mivo.plt" as the whole library: it replaces the queue, LibrarySongs and AlbumFolders. A damaged
// one leaves the queue empty and the library comes from a scan of LibraryRoot.
void ReadMasterPlayList(LibraryState& library, PlayQueueState& queue, LibraryHost& host,
                        const platform::DeviceFileSystem& files, std::u16string_view programFolder);

// Shutdown: writes the three files, each replaced atomically. Without a song started since the last
// full stop (`songStarted`: the Now Playing screen shows a loaded song) the queue is not kept:
// "mivo.plt" then holds the library's songs, or stays as it was when the library is empty. A file
// that cannot be written is skipped.
void WriteLibraryCache(const LibraryState& library, const PlayQueueState& queue, bool songStarted,
                       platform::DeviceFileSystem& files, std::u16string_view programFolder);

}  // namespace mivo
