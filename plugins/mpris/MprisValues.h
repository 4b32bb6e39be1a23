// The MPRIS forms of the player's values: track ids, times in microseconds, the volume as a
// fraction, the cover as a file URI.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mivo::mpris {

inline constexpr char kNoTrack[] = "/org/mpris/MediaPlayer2/TrackList/NoTrack";

// A D-Bus object path naming the song at `path` (the same song, the same id); kNoTrack for none.
std::string TrackId(std::u16string_view path);
int64_t Microseconds(double seconds);
// 0.0 .. 1.0 to the player's 0 .. 100, rounded; values outside are limited.
int VolumePercent(double fraction);
// "file://" and the escaped path; empty for an empty path.
std::string FileUri(std::u16string_view hostPath);
std::string Utf8(std::u16string_view text);

}  // namespace mivo::mpris
