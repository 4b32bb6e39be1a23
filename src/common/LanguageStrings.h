// The words the player shows on its own screens. Each has an English default and may be replaced
// by a line of "lang.ini" in the program folder: a UTF-16LE file where a line holding a key such as
// "s_Shuffle=" gives the text after the key, up to a carriage return or the end of the line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DeviceFileSystem.h"

namespace mivo {

struct LanguageStrings {
  std::u16string NoService, FlightMode, AllSongs, AddAllSongs, Shuffle, ShuffleAlbums, OnTheGo;
  std::u16string LibraryHints, PlayListHints;
  std::u16string Cancel, Quit, About, Donate, Clear, Edit, Done, ClearPlaylist;
  // Singular and plural nouns of counts; the plurals are also tab captions and are lower-cased
  // once the captions are drawn.
  std::u16string Playlist, Playlists, song, Songs, artist, Artists, album, Albums;
  std::u16string SetLibrary, RefreshLibrary, More;
  // Read only for layouts with a header bar.
  std::u16string Up, NowPlaying, HeaderDone;
};

// A translation file as the lookups see it: its bytes taken as UTF-16LE characters (an odd last
// byte is dropped) and split after each line feed and after every 259 characters.
class LanguageFile {
 public:
  static constexpr size_t kLineCapacity = 260;

  explicit LanguageFile(std::string_view bytes);

  // The text after the first occurrence of `key` (case-sensitive, anywhere in a line) up to a
  // carriage return or the end of that line, cut to capacity - 1 characters; the default (cut the
  // same way) when no line holds the key.
  std::u16string Lookup(std::u16string_view key, std::u16string_view fallback, size_t capacity) const;

 private:
  std::vector<std::u16string> lines_;
};

// Every string from `file` (null: no file, all defaults), in the order of the keys.
LanguageStrings ReadLanguageStrings(const LanguageFile* file, bool hasHeaderBar);

// Every string from "lang.ini" in the program folder, or the defaults without that file.
LanguageStrings ReadProgramLanguageStrings(const platform::DeviceFileSystem& files, std::u16string_view programFolder,
                                           bool hasHeaderBar);
// The four plural nouns in lower case, as counts use them once the tab captions are drawn.
void LowerCountNouns(LanguageStrings& strings);

enum class CountNoun { Playlist, Song, Artist, Album };

// "%s (%d %s)": the name, the count and the singular noun below 2, else the plural one.
std::u16string CountCaption(const LanguageStrings& strings, std::u16string_view name, int count, CountNoun noun);
// The header bar's captions: "  %s " for titles and " %s " for the done button.
std::u16string HeaderCaption(std::u16string_view text);
std::u16string DoneButtonCaption(std::u16string_view text);

}  // namespace mivo
