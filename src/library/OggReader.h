// Ogg files with Vorbis, Opus or FLAC audio: the first audio stream's identification header, its
// comment header (which may run over several pages) with the embedded pictures, and the duration
// from the granule position of the stream's last page (for Ogg FLAC, from its STREAMINFO when that
// knows the length).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "library/ByteSource.h"
#include "library/TagInfo.h"

namespace mivo {

enum class OggCodec : uint8_t { Vorbis, Opus, Flac };

struct OggStream {
  OggCodec codec = OggCodec::Vorbis;
  uint32_t serial = 0;
  uint64_t firstPage = 0;  // offset of the page that begins the stream
  int channels = 0;
  uint32_t sampleRate = 0;       // of the granule positions: 48000 for Opus
  uint32_t inputSampleRate = 0;  // Opus: the rate the encoder was given, as the header notes it
  uint32_t preSkip = 0;          // Opus: samples at 48 kHz the decoder drops at the start
  uint64_t sampleCount = 0;      // the last granule position, less the pre-skip
  // kbit/s: Vorbis's nominal bitrate when it names one, else the bytes after the identification
  // page over the duration (the other headers, pictures included, count as audio).
  uint32_t bitrate = 0;
};

// nullopt when the file does not begin with Ogg pages, or none of the streams they begin is Vorbis,
// Opus or FLAC.
std::optional<OggStream> ReadOggStream(ByteSource& source);

// Texts from the stream's comment header into `info`; with `wantPicture`, the first front cover
// among its METADATA_BLOCK_PICTURE fields (and an Ogg FLAC stream's PICTURE blocks), else the first
// picture, as the bytes of its picture file. False when the comment header cannot be read.
bool ReadOggTags(ByteSource& source, const OggStream& stream, bool wantPicture, TagInfo& info,
                 std::optional<std::vector<uint8_t>>& picture);

}  // namespace mivo
