// MP4, M4A and 3GP files: a bounded walk over their boxes that finds the first AAC track and the
// iTunes-style metadata list. Every box is checked against its parent's bounds and the file size,
// so a damaged file ends the walk instead of sending it elsewhere.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "library/ByteSource.h"
#include "library/TagInfo.h"

namespace mivo {

struct Mp4AacTrack {
  std::vector<uint8_t> decoderConfig;  // AudioSpecificConfig from the track's "esds"
  uint32_t timeScale = 0;              // units per second of `duration`
  uint64_t duration = 0;
  bool durationUnknown = false;  // the file stores all ones: the length was not known when written

  uint64_t LengthMs() const;
};

// Whether bytes 4..7 are "ftyp", the mark of an MP4-family file.
bool HasFileTypeBox(ByteSource& source);

// The first track whose sample description is "mp4a" with an AAC decoder configuration.
std::optional<Mp4AacTrack> FindFirstAacTrack(ByteSource& source);

// Title, artist, album, comment, genre, track and year from moov/udta/meta/ilst; nullopt when the
// file has no such list.
std::optional<TagInfo> ReadMp4Metadata(ByteSource& source);

}  // namespace mivo
