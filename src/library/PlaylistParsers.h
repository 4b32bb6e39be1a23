// The three playlist formats the library opens, read from a file's bytes into entries as written:
// the text naming the song and the title the playlist gives it (empty when none).
//
// M3U: one entry per line that is neither empty nor a "#" line; "#EXTINF:...,Title" titles the next
// entry. PLS: section "playlist", keys File1, File2, ... up to the first one missing, each with its
// TitleN; an empty FileN names no entry but does not end the list. ASX: lines starting with
// "<Ref href" in the first column. Names are compared without regard to letter case. M3U and PLS
// are in the device's ANSI code page unless the file is ".m3u8" or starts with a UTF-8 byte order
// mark; ASX is UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mivo {

struct PlaylistLine {
  std::u16string text;
  std::u16string title;
};

enum class PlaylistFormat : uint8_t { None, M3u, Pls, Asx };

// By the first three characters after the last dot, lower-cased: "m3u", "pls" or "asx"; so ".m3u8"
// is M3U (and UTF-8).
PlaylistFormat PlaylistFormatOf(std::u16string_view path);
bool IsUtf8Playlist(std::u16string_view path);

std::vector<PlaylistLine> ParseM3u(std::string_view bytes, bool utf8);
std::vector<PlaylistLine> ParsePls(std::string_view bytes);
std::vector<PlaylistLine> ParseAsx(std::string_view bytes);

}  // namespace mivo
