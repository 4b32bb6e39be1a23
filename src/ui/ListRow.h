// One row of a list view as the view lends it out: the key the owner gets back when the row is
// tapped (a song or folder path, an artist's folder, or one of the special row keys of
// library/LibraryList.h), the text shown, and an optional detail drawn at the row's right end (a
// song's time). The texts are the view's own and stay valid until its rows change.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "library/LibraryList.h"

namespace mivo {

struct ListRow {
  std::u16string_view key;
  std::u16string_view text;
  std::u16string_view detail;
};

// How a row is rendered; a slot of the row cache remembers the kind it holds.
enum class RowKind : uint8_t {
  Normal = 0,
  AlbumShuffle = 1,
  AllSongs = 2,  // also "add all songs"
  OnTheGo = 4,
  SongShuffle = 8,
  Button = 16,
};

RowKind KindOfRowKey(std::u16string_view key);

// Row flags: a row that cannot be pressed is drawn at half strength.
inline constexpr uint8_t kRowGreyed = 1;
// A row that shows the list's arrow at its right end (a folder with subfolders).
inline constexpr uint8_t kRowArrow = 2;

}  // namespace mivo
