/*
 * Loads the player's interface words from an optional translation file, falling back to built-in
 * English, and formats count and header captions from them. LanguageFile splits the raw bytes into
 * lines; ReadLanguageStrings walks a table of key, capacity, default and member pointer, filling
 * each member from the file or from the cut default.
 */
#include "common/LanguageStrings.h"

#include "platform/CaseFold.h"
#include "platform/Format.h"

namespace mivo {

namespace {

// The key includes its '=' so the text starts right after it; at most capacity - 1 characters are
// kept, and the result is written through the member pointer.
struct StringEntry {
  std::u16string_view key;
  size_t capacity;
  std::u16string_view fallback;
  std::u16string LanguageStrings::*field;
};

// In lookup order.
constexpr StringEntry kEntries[] = {
    {u"s_NoService=", 30, u"No Service", &LanguageStrings::NoService},
    {u"s_FlightMode=", 30, u"Flight Mode", &LanguageStrings::FlightMode},
    {u"s_AllSongs=", 20, u"All Songs", &LanguageStrings::AllSongs},
    {u"s_AddAllSongs=", 20, u"Add All Songs", &LanguageStrings::AddAllSongs},
    {u"s_Shuffle=", 20, u"Shuffle", &LanguageStrings::Shuffle},
    {u"s_ShuffleAlbums=", 30, u"Shuffle Albums", &LanguageStrings::ShuffleAlbums},
    {u"s_OnTheGo=", 20, u"On-The-Go", &LanguageStrings::OnTheGo},
    {u"s_LibraryHints=", 80, u"tap folder to set the library or arrow to view the sub-folder.",
     &LanguageStrings::LibraryHints},
    {u"s_PlayListHints=", 80, u"add songs to the On-The-Go playlist.", &LanguageStrings::PlayListHints},
    {u"s_Cancel=", 20, u"Cancel", &LanguageStrings::Cancel},
    {u"s_Quit=", 20, u"Quit", &LanguageStrings::Quit},
    {u"s_About=", 20, u"About", &LanguageStrings::About},
    {u"s_Donate=", 20, u"Donate", &LanguageStrings::Donate},
    {u"s_Clear=", 20, u"Clear", &LanguageStrings::Clear},
    {u"s_Edit=", 20, u"Edit", &LanguageStrings::Edit},
    {u"s_Done=", 20, u"Done", &LanguageStrings::Done},
    {u"s_ClearPlaylist=", 20, u"Clear Playlist", &LanguageStrings::ClearPlaylist},
    {u"s_Playlist=", 20, u"playlist", &LanguageStrings::Playlist},
    {u"s_Playlists=", 20, u"Playlists", &LanguageStrings::Playlists},
    {u"s_song=", 20, u"song", &LanguageStrings::song},
    {u"s_Songs=", 20, u"Songs", &LanguageStrings::Songs},
    {u"s_artist=", 20, u"artist", &LanguageStrings::artist},
    {u"s_Artists=", 20, u"Artists", &LanguageStrings::Artists},
    {u"s_album=", 20, u"album", &LanguageStrings::album},
    {u"s_Albums=", 20, u"Albums", &LanguageStrings::Albums},
    {u"s_SetLibrary=", 30, u"Set Library", &LanguageStrings::SetLibrary},
    {u"s_RefreshLibrary=", 30, u"Refresh Library", &LanguageStrings::RefreshLibrary},
    {u"s_More=", 20, u"More", &LanguageStrings::More},
};

// s_Done= is in both tables with the same capacity and default, so one translated Done line fills
// both Done and HeaderDone.
constexpr StringEntry kHeaderEntries[] = {
    {u"s_Up=", 30, u"Up", &LanguageStrings::Up},
    {u"s_NowPlaying=", 30, u"Now Playing", &LanguageStrings::NowPlaying},
    {u"s_Done=", 20, u"Done", &LanguageStrings::HeaderDone},
};

// With capacity 20, a 25-character text keeps its first 19; capacity 0 gives an empty string
// instead of wrapping capacity - 1 round to the largest size_t.
std::u16string CutToCapacity(std::u16string_view text, size_t capacity) {
  return std::u16string(text.substr(0, capacity == 0 ? 0 : capacity - 1));
}

}  // namespace

// Two bytes make one character, low byte first; the i + 1 bound skips an odd last byte. A line
// ends after its line feed, which stays in it, or at 259 characters, so a key split across that
// cut is not found.
LanguageFile::LanguageFile(std::string_view bytes) {
  std::u16string line;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    char16_t c = static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
    line.push_back(c);
    if (c == u'\n' || line.size() == kLineCapacity - 1) lines_.push_back(std::move(line)), line.clear();
  }
  if (!line.empty()) lines_.push_back(std::move(line));
}

// A found key ends the search even when its text is empty, so an empty translation replaces the
// default instead of falling back.
std::u16string LanguageFile::Lookup(std::u16string_view key, std::u16string_view fallback, size_t capacity) const {
  for (const std::u16string& line : lines_) {
    size_t at = line.find(key);
    if (at == std::u16string::npos) continue;
    std::u16string_view text = std::u16string_view(line).substr(at + key.size());
    // Without a carriage return, find gives npos and substr keeps the whole rest of the line.
    return CutToCapacity(text.substr(0, text.find(u'\r')), capacity);
  }
  return CutToCapacity(fallback, capacity);
}

LanguageStrings ReadLanguageStrings(const LanguageFile* file, bool hasHeaderBar) {
  LanguageStrings strings;
  auto read = [&](const StringEntry& entry) {
    strings.*entry.field = file ? file->Lookup(entry.key, entry.fallback, entry.capacity)
                                : CutToCapacity(entry.fallback, entry.capacity);
  };
  for (const StringEntry& entry : kEntries) read(entry);
  // Without a header bar, Up, NowPlaying and HeaderDone stay empty.
  if (hasHeaderBar)
    for (const StringEntry& entry : kHeaderEntries) read(entry);
  return strings;
}

LanguageStrings ReadProgramLanguageStrings(const platform::DeviceFileSystem& files, std::u16string_view programFolder,
                                           bool hasHeaderBar) {
  std::u16string path = platform::FormatString(260, u"%s\\lang.ini", programFolder);
  platform::BufferedFile file = files.OpenFile(path, "rb");
  std::optional<std::string> bytes = file ? file.ReadToEnd() : std::nullopt;
  if (!bytes) return ReadLanguageStrings(nullptr, hasHeaderBar);
  LanguageFile translation(*bytes);
  return ReadLanguageStrings(&translation, hasHeaderBar);
}

void LowerCountNouns(LanguageStrings& strings) {
  for (std::u16string* plural : {&strings.Playlists, &strings.Songs, &strings.Artists, &strings.Albums})
    *plural = platform::text::ToLower(*plural);
}

// Counts below 2, zero and negatives included, take the singular: 1 gives "Rock (1 album)", 0
// gives "Rock (0 album)", 3 gives "Rock (3 Albums)", or "albums" after LowerCountNouns.
std::u16string CountCaption(const LanguageStrings& strings, std::u16string_view name, int count, CountNoun noun) {
  const std::u16string* singular = &strings.song;
  const std::u16string* plural = &strings.Songs;
  switch (noun) {
    case CountNoun::Playlist: singular = &strings.Playlist, plural = &strings.Playlists; break;
    case CountNoun::Song: break;
    case CountNoun::Artist: singular = &strings.artist, plural = &strings.Artists; break;
    case CountNoun::Album: singular = &strings.album, plural = &strings.Albums; break;
  }
  return platform::FormatString(260, u"%s (%d %s)", name, count, count < 2 ? *singular : *plural);
}

std::u16string HeaderCaption(std::u16string_view text) { return platform::FormatString(260, u"  %s ", text); }

std::u16string DoneButtonCaption(std::u16string_view text) { return platform::FormatString(260, u" %s ", text); }

}  // namespace mivo
