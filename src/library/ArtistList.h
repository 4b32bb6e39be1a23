// Artists and their albums, computed from the album table when shown. An artist is the first folder
// level below the library root; an album folder directly below the root is its own artist.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/LanguageStrings.h"
#include "library/LibraryList.h"
#include "library/LibraryState.h"

namespace mivo {

// The artist of an album folder: the first component of its path below LibraryRoot (at most 254
// characters); empty for the library root itself.
std::u16string_view ArtistOf(std::u16string_view folderPath, std::u16string_view libraryRoot);

// One row per artist in album order, keyed by the artist's folder; titled with LibraryRoot and the
// count.
LibraryList ArtistList(const LibraryState& library, const LanguageStrings& strings);

struct ArtistAlbums {
  LibraryList list;  // one row per album, named by its folder and keyed by its path
  // The artist's only album, whose songs are shown at once instead of a one-row list.
  std::optional<std::u16string> onlyAlbum;
};

// The albums whose artist is exactly `artist` (letter case counts).
ArtistAlbums ArtistListAlbum(const LibraryState& library, const LanguageStrings& strings, std::u16string_view artist);

// Album table indices of the artist's albums in album order, whose songs make the artist's songs.
std::vector<size_t> ArtistSongAlbums(const LibraryState& library, std::u16string_view artist);

}  // namespace mivo
