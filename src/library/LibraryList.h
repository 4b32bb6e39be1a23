// The rows the library hands to a list view: each row's key is what the view gives back when the
// row is tapped (a folder path), its text is what it shows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mivo {

// The keys of the special rows a list view may put in front of its normal rows, top down in this
// order: play or list all songs, shuffle the songs, shuffle the albums, the On-The-Go list; "add
// all songs" belongs to the On-The-Go editor and "button" to a row of two buttons.
inline constexpr std::u16string_view kRowAllSongs = u"allsongs";
inline constexpr std::u16string_view kRowSongShuffle = u"sshuffle";
inline constexpr std::u16string_view kRowAlbumShuffle = u"ashuffle";
inline constexpr std::u16string_view kRowOnTheGo = u"onthego";
inline constexpr std::u16string_view kRowAddAllSongs = u"addallsongs";
inline constexpr std::u16string_view kRowButton = u"button";

bool IsSpecialRowKey(std::u16string_view key);

struct LibraryRow {
  std::u16string key;
  std::u16string text;
};

struct LibraryList {
  std::u16string title;
  std::vector<LibraryRow> rows;
};

}  // namespace mivo
