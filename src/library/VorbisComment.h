// The Vorbis comment list that FLAC, Ogg Vorbis and Opus files carry their tags in: a vendor string,
// then "NAME=value" fields in UTF-8, each with its 32-bit little-endian length.
#pragma once

#include <cstdint>
#include <span>

#include "library/FlacPicture.h"
#include "library/TagInfo.h"

namespace mivo {

// Reads TITLE, ARTIST, ALBUM, COMMENT (or DESCRIPTION), GENRE, DATE (its year) and TRACKNUMBER
// ("3/12" is 3) into `info`; names in any letter case, the first field of a name counts. With
// `covers`, the METADATA_BLOCK_PICTURE fields are offered to it. A field that runs past the list ends
// the reading; false when not even the vendor string fits.
bool ParseVorbisComment(std::span<const uint8_t> comment, TagInfo& info, CoverChoice* covers);

}  // namespace mivo
