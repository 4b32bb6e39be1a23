/*
 * Turns playlist bytes into entries for three formats. ForEachLine cuts the bytes into lines the
 * way a text-mode reader would, and each parser adds its own rules. M3U carries an #EXTINF title
 * forward to the next entry; PLS first collects one section's keys into a map and then walks FileN
 * upward; ASX matches reference lines.
 */
#include "library/PlaylistParsers.h"

#include <map>

#include "platform/Text.h"

namespace mivo {

namespace {

namespace text = platform::text;

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lower(std::string_view s) {
  std::string lower(s);
  for (char& c : lower) c = LowerAscii(c);
  return lower;
}

bool StartsWithNoCase(std::string_view line, std::string_view prefix) {
  return line.size() >= prefix.size() && Lower(line.substr(0, prefix.size())) == Lower(prefix);
}

void TrimTrailingSpaces(std::string_view& line) {
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
}

void DropTrailing(std::string_view& line, char c) {
  if (!line.empty() && line.back() == c) line.remove_suffix(1);
}

// Calls `take` with each line without its line end (a CR before the LF included, as text mode reads
// it), cut at a NUL byte as a C string would be.
template <class Take>
void ForEachLine(std::string_view bytes, Take take) {
  // A final line without "\n" is still taken, and a trailing "\n" adds no empty line because the
  // loop ends once the bytes are used up. Empty lines inside the text are passed on.
  while (!bytes.empty()) {
    const size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
    line = line.substr(0, line.find('\0'));
    DropTrailing(line, '\r');
    take(line);
  }
}

// A UTF-8 byte order mark makes the file UTF-8 whatever its name says; it is not part of the text.
bool StripUtf8Mark(std::string_view& bytes) {
  if (!bytes.starts_with(kUtf8Mark)) return false;
  bytes.remove_prefix(kUtf8Mark.size());
  return true;
}

std::u16string Decode(std::string_view bytes, bool utf8) { return utf8 ? text::FromUtf8(bytes) : text::FromAnsi(bytes); }

// The keys of the first section named `section`, lower-cased, each with its first value.
std::map<std::string, std::string_view> SectionValues(std::string_view bytes, std::string_view section) {
  std::map<std::string, std::string_view> values;
  enum { Before, Inside, After } state = Before;
  // Lines before the section, and every line from the next "[" header on, are ignored; only the
  // first section with the name is read.
  ForEachLine(bytes, [&](std::string_view line) {
    if (state == After) return;
    if (line.starts_with('[')) {
      if (state == Inside) {
        state = After;
      } else if (Lower(line.substr(1, line.find(']') - 1)) == section) {
        state = Inside;
      }
      return;
    }
    const size_t equals = line.find('=');
    if (state != Inside || line.starts_with(';') || equals == std::string_view::npos) return;
    std::string_view value = line.substr(equals + 1);
    TrimTrailingSpaces(value);
    // emplace keeps the first value of a repeated key. The key is taken up to "=" as written, so
    // "File1 =x" gives the key "file1 " and is never found as "file1".
    values.emplace(Lower(line.substr(0, equals)), value);
  });
  return values;
}

}  // namespace

PlaylistFormat PlaylistFormatOf(std::u16string_view path) {
  const size_t dot = path.rfind(u'.');
  if (dot == std::u16string_view::npos) return PlaylistFormat::None;
  std::string extension;
  // Only three characters after the last dot count, and non-ASCII ones become "?" so they never
  // match. ".M3U8" gives "m3u"; ".pl" gives "pl" and None.
  for (const char16_t c : path.substr(dot + 1, 3)) extension += c < 0x80 ? LowerAscii(static_cast<char>(c)) : '?';
  if (extension == "m3u") return PlaylistFormat::M3u;
  if (extension == "pls") return PlaylistFormat::Pls;
  if (extension == "asx") return PlaylistFormat::Asx;
  return PlaylistFormat::None;
}

bool IsUtf8Playlist(std::u16string_view path) {
  const size_t dot = path.rfind(u'.');
  if (dot == std::u16string_view::npos) return false;
  const std::u16string_view extension = path.substr(dot + 1);
  // ASX is always UTF-8. An M3U extension of exactly four characters ending in "8", such as
  // ".m3u8", is UTF-8 too.
  return PlaylistFormatOf(path) == PlaylistFormat::Asx ||
         (extension.size() == 4 && PlaylistFormatOf(path) == PlaylistFormat::M3u && extension[3] == u'8');
}

std::vector<PlaylistLine> ParseM3u(std::string_view bytes, bool utf8) {
  // The mark is stripped even when the name already says UTF-8, so it never reaches the first
  // entry's text.
  utf8 = StripUtf8Mark(bytes) || utf8;
  std::vector<PlaylistLine> entries;
  std::u16string pendingTitle;
  ForEachLine(bytes, [&](std::string_view line) {
    TrimTrailingSpaces(line);
    if (line.starts_with('#')) {
      const size_t comma = line.find(',');
      if (!StartsWithNoCase(line, "#EXTINF") || comma == std::string_view::npos) return;
      std::string_view title = line.substr(comma + 1);
      while (title.starts_with(' ')) title.remove_prefix(1);
      // An #EXTINF with an empty title leaves any earlier pending title in place.
      if (!title.empty()) pendingTitle = Decode(title, utf8);
      return;
    }
    if (line.empty()) return;
    entries.push_back(PlaylistLine{.text = Decode(line, utf8), .title = std::move(pendingTitle)});
    // The title was moved into the entry, so it is cleared to keep moved-from text away from the
    // next entry.
    pendingTitle.clear();
  });
  return entries;
}

std::vector<PlaylistLine> ParsePls(std::string_view bytes) {
  const bool utf8 = StripUtf8Mark(bytes);
  const std::map<std::string, std::string_view> values = SectionValues(bytes, "playlist");
  std::vector<PlaylistLine> entries;
  for (size_t n = 1;; ++n) {
    const auto file = values.find("file" + std::to_string(n));
    if (file == values.end()) break;
    // An empty value names no song, but the entries after it are still the playlist's.
    if (file->second.empty()) continue;
    const auto title = values.find("title" + std::to_string(n));
    entries.push_back(PlaylistLine{.text = Decode(file->second, utf8),
                                   .title = title == values.end() ? std::u16string() : Decode(title->second, utf8)});
  }
  return entries;
}

std::vector<PlaylistLine> ParseAsx(std::string_view bytes) {
  StripUtf8Mark(bytes);
  std::vector<PlaylistLine> entries;
  ForEachLine(bytes, [&](std::string_view line) {
    TrimTrailingSpaces(line);
    // Example: `<Ref href="a.mp3" />` loses ">", the spaces, "/" and the closing quote, leaving
    // `<Ref href="a.mp3`, and the text after the first quote is "a.mp3". A line not ending in ">"
    // keeps everything after the opening quote.
    if (line.ends_with('>')) {
      // `<Ref href="x.mp3"/>`, also with a space before the slash or with single quotes.
      line.remove_suffix(1);
      TrimTrailingSpaces(line);
      DropTrailing(line, '/');
      TrimTrailingSpaces(line);
      if (!line.empty() && (line.back() == '"' || line.back() == '\'')) line.remove_suffix(1);
    }
    if (!StartsWithNoCase(line, "<Ref href")) return;
    const size_t quote = line.find_first_of("\"'");
    if (quote == std::string_view::npos) return;
    const std::string_view path = line.substr(quote + 1);
    if (!path.empty()) entries.push_back(PlaylistLine{.text = text::FromUtf8(path), .title = {}});
  });
  return entries;
}

}  // namespace mivo
