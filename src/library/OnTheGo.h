// The On-The-Go list: the user's own playlist, kept for the whole run and saved between runs as
// "mivo.m3u" in the program folder. Its first rows may be the list view's special rows (all songs,
// shuffle, ...); they are never saved or counted as songs.
#pragma once

#include <string_view>

#include "library/LibraryList.h"
#include "platform/DeviceFileSystem.h"

namespace mivo {

// The keys of the rows a list view puts in front of its songs.
bool IsSpecialRow(const LibraryRow& row);

// Start-up: when "mivo.m3u" exists, the list becomes its entries whose files still exist.
void LoadOnTheGo(LibraryList& onTheGo, const platform::DeviceFileSystem& files, std::u16string_view programFolder);
// Shutdown: the song rows' paths, one a line, in the ANSI code page; a path the code page cannot
// hold makes the whole file UTF-8 with a byte order mark instead, so that no song is lost. An empty
// list deletes the file. When the folder that holds the library is missing (a memory card taken
// out), every song of the list looked missing at start: an existing file is then neither rewritten
// nor deleted, so the list is there again when the card is back.
void SaveM3uPlayList(const LibraryList& onTheGo, platform::DeviceFileSystem& files, std::u16string_view programFolder,
                     std::u16string_view libraryRoot);

void AddToOnTheGo(LibraryList& onTheGo, std::u16string_view path);
// Every song row of `songs`, in order, without its special rows.
void AddAllToOnTheGo(LibraryList& onTheGo, const LibraryList& songs);
// The first row with exactly this path.
void RemoveFromOnTheGo(LibraryList& onTheGo, std::u16string_view path);
// Every song row.
void ClearOnTheGo(LibraryList& onTheGo);

}  // namespace mivo
