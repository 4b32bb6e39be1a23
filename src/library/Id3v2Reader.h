// ID3v2 tags (versions 2.2, 2.3 and 2.4) at the start of a file: the texts the lists show and the
// embedded cover picture.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "library/TagInfo.h"

namespace mivo {

inline constexpr size_t kId3v2HeaderLength = 10;

// Length of the whole tag, header included, from its first ten bytes; nullopt when they are not a
// usable ID3v2 header (no "ID3", a version above 4, or a tag too small to hold one frame).
std::optional<uint64_t> Id3v2TagLength(std::span<const uint8_t> header);

struct Id3v2Options {
  bool wantPicture = false;
  // Write an unsynchronised JPEG as stored, without removing the inserted zero bytes (faster).
  bool rawPicture = false;
};

// Reads title, artist, album and track from a whole tag into `info` (a later frame of a kind
// replaces an earlier one) and, when asked, the last embedded picture as the bytes of a JPEG or PNG
// file. False when `tag` is not an ID3v2 tag.
bool ParseId3v2Tag(std::span<const uint8_t> tag, const Id3v2Options& options, TagInfo& info,
                   std::optional<std::vector<uint8_t>>& picture);

}  // namespace mivo
