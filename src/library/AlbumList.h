// The album list: one row per album of the table, named by its folder, sorted by name.
#pragma once

#include <cstddef>
#include <optional>

#include "common/LanguageStrings.h"
#include "library/LibraryList.h"
#include "library/LibraryState.h"

namespace mivo {

// Builds the album list only when the list view is empty (`shownRows` is 0; every scan empties it),
// else nullopt and the view keeps what it shows. The first album is named by its whole path below
// the root (empty for the root itself), every other album by its last folder name; rows are keyed
// by the album's path and titled with LibraryRoot and the count.
std::optional<LibraryList> InitializeAlbumList(const LibraryState& library, const LanguageStrings& strings,
                                               size_t shownRows);

}  // namespace mivo
