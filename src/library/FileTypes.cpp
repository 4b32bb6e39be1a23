/*
 * Sorts names into music and playlist files by extension, folding only ASCII letters to lower
 * case. EndsWith compares the end of a name against a lower-case extension. MPEG extensions are
 * matched by their final digit. The folder-entry wrappers reject directories before they test the
 * name.
 */
#include "library/FileTypes.h"

namespace mivo {
namespace {

using namespace std::string_view_literals;

// Only ASCII letters fold: the extensions are ASCII, and "İ" or "ſ" must not pass for "i" or "s".
char16_t FoldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c; }

bool EndsWith(std::u16string_view name, std::u16string_view extension) {
  if (name.size() < extension.size()) return false;
  const std::u16string_view tail = name.substr(name.size() - extension.size());
  for (size_t i = 0; i < extension.size(); ++i) {
    // Only the name side is folded, so every extension passed in must already be lower case.
    if (FoldAscii(tail[i]) != extension[i]) return false;
  }
  return true;
}

bool EndsWithMpegExtension(std::u16string_view name) {
  // A name needs at least four characters, so ".mp3" on its own passes. The last character must be
  // 2, 3 or 4 and the rest must end in ".mp"; "SONG.MP3" gives 4.
  if (name.size() < 4) return false;
  const char16_t digit = name.back();
  return digit >= u'2' && digit <= u'4' && EndsWith(name.substr(0, name.size() - 1), u".mp");
}

}  // namespace

bool IsMusicFile(std::u16string_view nameOrPath) { return MusicExtensionLength(nameOrPath) != 0; }

size_t MusicExtensionLength(std::u16string_view nameOrPath) {
  if (EndsWithMpegExtension(nameOrPath)) return 4;
  for (const std::u16string_view extension : {u".wma"sv, u".wav"sv, u".m4a"sv, u".aac"sv, u".3gp"sv, u".flac"sv,
                                              u".ogg"sv, u".oga"sv, u".opus"sv}) {
    // The first extension in the list that matches gives the length; for example, "a.flac" gives
    // 5.
    if (EndsWith(nameOrPath, extension)) return extension.size();
  }
  return 0;
}

bool IsPlaylistFile(std::u16string_view nameOrPath) {
  for (const std::u16string_view extension : {u".m3u"sv, u".pls"sv, u".asx"sv}) {
    if (EndsWith(nameOrPath, extension)) return true;
  }
  return false;
}

}  // namespace mivo

namespace mivo {

bool IsMusicEntry(const platform::FindData& entry) { return !entry.IsDirectory() && IsMusicFile(entry.name); }

bool IsPlaylistEntry(const platform::FindData& entry) { return !entry.IsDirectory() && IsPlaylistFile(entry.name); }

}  // namespace mivo
